/*
 * Keeps one offer button active, the one whose index equals the stored "unlockedlevel", by
 * checking the whole list every frame. CompleteReward only raises that stored number; the next
 * onUpdate reads it and moves the offer along, so the preference is the sole link between the two.
 */
#include "ads/callpoints/rewarded_video_manger.h"

#include <cstddef>

#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

FW_REGISTER(RewardedVideoManger, "RewardedVideoManger") {
    r.field("offerButtons", &RewardedVideoManger::offerButtons);
    r.field("rewardedVideo", &RewardedVideoManger::rewardedVideo);
    r.field("levelCount", &RewardedVideoManger::levelCount);
    r.op("ShowRewardedVideo", &RewardedVideoManger::ShowRewardedVideo);
    r.op("CompleteReward", &RewardedVideoManger::CompleteReward);
    r.op("IsVideoLoaded", &RewardedVideoManger::IsVideoLoaded);
}

void RewardedVideoManger::onUpdate() {
    const int unlocked = world().prefs().getInt("unlockedlevel");
    for (std::size_t i = 0; i < offerButtons.size(); ++i) {
        fw::GameObject* entry = offerButtons[i].get();
        if (!entry) continue;
        // The sign is tested before the cast because a negative int turns into a huge size_t. With
        // 3 stored, entry 3 is offered and the others are not.
        const bool offered = unlocked >= 0 && i == static_cast<std::size_t>(unlocked);
        if (entry->activeSelf() != offered) entry->setActive(offered);
    }
    // An early return leaves rewardedVideo as it was. With levelCount 10, twelve buttons and 10
    // stored, entry 10 is active but its button is neither recorded nor disabled.
    if (unlocked < 0 || unlocked >= levelCount ||
        static_cast<std::size_t>(unlocked) >= offerButtons.size())
        return;
    fw::GameObject* entry = offerButtons[static_cast<std::size_t>(unlocked)].get();
    if (!entry) return;
    rewardedVideo = entry->getComponent<fw::Button>();
    if (fw::Button* button = rewardedVideo.get()) button->interactable = false;
}

void RewardedVideoManger::ShowRewardedVideo() {
    world().log().info("Reward ad");
}

void RewardedVideoManger::CompleteReward() {
    world().log().info("Complete Reward Complete");
    fw::Preferences& prefs = world().prefs();
    prefs.setInt("unlockedlevel", prefs.getInt("unlockedlevel") + 1);
}

bool RewardedVideoManger::IsVideoLoaded() {
    return false;
}
