#pragma once
// The game's side of the daily-rewards calendar: while enabled it adds every claimed prize to
// the stored total "MY_REWARD_KEY" (not the coin balance).

#include <cstdint>

#include "platform/core/component.h"

class IntegrationDailyRewards : public fw::Component {
  public:
    static constexpr const char* kTotalKey = "MY_REWARD_KEY";

    void onEnable() override;   // Subscribes to the calendar's claim event.
    void onDisable() override;  // Unsubscribes.

    // A claim of `day`: logs the reward's unit and amount and adds the amount to the total.
    void OnClaimPrize(int day);

  private:
    std::uint64_t subscription_ = 0;
};
