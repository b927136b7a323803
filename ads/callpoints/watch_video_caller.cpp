/*
 * Makes this component the sole videocomplete handler, then requests a video; increasetext runs
 * when the controller raises that event.
 */
#include "ads/callpoints/watch_video_caller.h"

#include "ads/mediation/ads_main_manager_controller.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

FW_REGISTER(WatchVideoCaller, "WatchVideoCaller") {
    r.op("showvideo", &WatchVideoCaller::showvideo);
}

void WatchVideoCaller::showvideo() {
    AdsMainManagerController* controller = AdsMainManagerController::live();
    if (!controller) {
        world().log().error("Ads Not Initialized");
        return;
    }
    // AdEvent keeps duplicate subscriptions, so without this clear two presses would add 200 for a
    // single reward.
    controller->removeall_rewardevent();
    // Subscribed before the request, so a reward raised during the load call already finds its
    // handler.
    AdsMainManagerController::videocomplete.add(*this, &WatchVideoCaller::increasetext);
    controller->loadReward_VideoAd();
}

void WatchVideoCaller::increasetext(const void* /*sender*/, const fw::AdEventArgs& /*e*/) {
    rewardamount += 100;
    world().prefs().setInt("TotalEarning", rewardamount);
}
