#pragma once
// The unlock-by-video offer: one offer button per level position, of which only the one at
// the number of unlocked levels is shown.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/ui/button.h"

class RewardedVideoManger : public fw::Component {
  public:
    static constexpr int kOfferCount = 10;  // Offer positions: level indices 0 to 9.

    std::vector<fw::ObjectRef> offerButtons;  // One per level position, set in the scene.
    fw::Ref<fw::Button> rewardedVideo;        // The button currently offered.

    // Every frame: entry "unlockedlevel" active, every other inactive; for an existing entry
    // at index 9 or below, that entry's button becomes rewardedVideo, not interactable.
    void onUpdate() override;

    void ShowRewardedVideo();  // Logs "Reward ad"; shows nothing.
    void CompleteReward();     // Logs "Complete Reward Complete"; adds 1 to "unlockedlevel".
    bool IsVideoLoaded();      // Always false.
};
