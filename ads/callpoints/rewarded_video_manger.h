#pragma once
// The unlock-by-video offer: one offer button per level position, of which only the one at
// the number of unlocked levels is shown.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/ui/button.h"

class RewardedVideoManger : public fw::Component {
  public:
    static constexpr int kOfferCount = 10;  // Level positions of a manager the scene leaves unset.

    std::vector<fw::ObjectRef> offerButtons;  // One per level position, set in the scene.
    fw::Ref<fw::Button> rewardedVideo;        // The button currently offered.
    // Number of levels; the scene sets it from the level table ({"count": "levels/levels.json"}).
    std::int32_t levelCount = kOfferCount;

    // Every frame: entry "unlockedlevel" active, every other inactive; for an existing entry
    // at a level index (below levelCount), that entry's button becomes rewardedVideo, not
    // interactable.
    void onUpdate() override;

    void ShowRewardedVideo();  // Logs "Reward ad"; shows nothing.
    void CompleteReward();     // Logs "Complete Reward Complete"; adds 1 to "unlockedlevel".
    bool IsVideoLoaded();      // Always false.
};
