#pragma once
// The gift-opening animation: the gift box shakes, bursts, and the reward counts up; the value
// is added to the stored total "CoinValue" (not the coin balance). Only scene bindings use it.

#include <random>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace fw {
class Text;
}

class RewardUIController : public fw::Component {
  public:
    static constexpr const char* kTotalKey = "CoinValue";
    static constexpr double kShakeSeconds = 2;
    static constexpr double kShakeStep = 0.07;
    static constexpr double kBurstSeconds = 0.15;

    fw::ObjectRef animatedGiftBox;
    fw::ObjectRef congratsText;
    fw::ObjectRef sunburst;
    fw::ObjectRef reward;  // Has an Animator with the trigger "Reward".
    fw::Ref<fw::Text> rewardText;
    bool isRewarding = false;

    void Reward(int value);  // Starts the gift routine unless one is running.
    void Close();            // Deactivates this object unless a gift is being opened.

    fw::Routine GiftRoutine(int value);

  private:
    std::minstd_rand random_{7};
};
