// Rewarded-video requests, reward delivery and keeping a video in preparation.

#include <exception>
#include <string>
#include <string_view>

#include "ads/analytics/paired_event.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/mediation_trace.h"
#include "ads/mediation/network_adapters.h"
#include "ads/mediation/network_table.h"
#include "startup/config/quorvane_ads.h"

using fw::AdTraceScope;
using KzvAdSdk::QuorvaneAds;
using mediation::AdFormat;

namespace {

const char* word(bool b) {
    return b ? "True" : "False";
}

// Asks one network of the rewarded-video table; a key missing from it counts as nothing ready.
bool askVideo(AdsMainManagerController& controller, std::string_view key) {
    // Calls ask() without the guard of attempt(), so a missing adapter throws through to the
    // calling operation and ends its walk.
    const mediation::NetworkEntry* network = mediation::findNetwork(AdFormat::RewardedVideo, key);
    return network && mediation::ask(controller, *network);
}

// The priority walk's first two networks: a loaded Audience Network video, else a ready unityad
// one (Audience Network restarts its chain when it has none). True when one was shown.
bool showPriorityVideo(AdsMainManagerController& controller) {
    return askVideo(controller, "fb") || askVideo(controller, "unityad");
}

}  // namespace

// The modes differ when an adapter is missing. In order mode attempt() absorbs the failure and the
// next key is tried; in priority mode a missing fb adapter ends the request before unityad or
// admob is asked.
void AdsMainManagerController::loadReward_VideoAd() {
    try {
        const bool priority = QuorvaneAds::VideoAd_RoundRobin;
        AdTraceScope trace("RewardVideo", priority ? "priority" : "order");
        LogPairedEvent(PairedEventNames::FirstRewardVideoCall);
        if (!priority) {
            // One pass over list 4, then the built-in fallback. The priority branch has no such
            // fallback.
            if (!orderWalk(4, 1)) Load_BuiltinVideo();
            return;
        }
        if (!showPriorityVideo(*this)) askVideo(*this, "admob");
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

// Uses the priority walk whatever `VideoAd_RoundRobin` says.
void AdsMainManagerController::Load_RewardedVideoAd() {
    try {
        AdTraceScope trace("RewardVideo", "priority");
        removeall_rewardevent();
        LogPairedEvent(PairedEventNames::FirstRewardVideoCall);
        if (showPriorityVideo(*this)) return;
        // This step is written out instead of using askVideo because showrewardvideo is called in
        // both cases. The flag decides just the traced answer and whether the event is sent, and
        // request_rewardvideo isn't called here.
        AdsManagerMainMenu& admob = mediation::admob();
        if (admob.check_VideoAdmob) {
            AdTraceScope::ask("admob", "shown");
            AdTraceScope::shown("admob");
            LogPairedEvent(PairedEventNames::RewardVideoAdmob);
        } else {
            AdTraceScope::ask("admob", "not ready");
        }
        admob.showrewardvideo();
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

bool AdsMainManagerController::show_VideoNetworks(std::string adnetwork_Name) {
    return mediation::attemptByOrderKey(*this, AdFormat::RewardedVideo, adnetwork_Name);
}

bool AdsMainManagerController::show_netowrk_video_Admob() {
    return mediation::attemptByName(*this, AdFormat::RewardedVideo, "admob");
}

bool AdsMainManagerController::show_netowrk_video_FB() {
    return mediation::attemptByName(*this, AdFormat::RewardedVideo, "fb");
}

bool AdsMainManagerController::show_netowrk_video_UnityAd() {
    return mediation::attemptByName(*this, AdFormat::RewardedVideo, "unityad");
}

// Shows nothing itself: it notes the fallback in the caller's open record and, unless
// `AD_DisableStartApp` is set, sends an event. Called outside a request, it leaves no trace.
void AdsMainManagerController::Load_BuiltinVideo() {
    try {
        AdTraceScope::fallback("builtin video");
        if (!QuorvaneAds::AD_DisableStartApp) LogPairedEvent(PairedEventNames::RewardVideoStartApp);
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

// The three adapters are looked up before anything is started, so one missing adapter means no
// video is prepared.
void AdsMainManagerController::Request_RewardedVideoAd() {
    try {
        AdsFB_RewardVideoController& fb = mediation::fbVideo();
        AdsUnityAdsController& unity = mediation::unityAds();
        AdsManagerMainMenu& admob = mediation::admob();
        const bool fbReady = fb.isLoaded;
        const bool unityReady = unity.is_unityrewardvideo_Available();
        const bool admobReady = admob.check_VideoAdmob;
        // With fb and admob ready this reads "fb-TrueUn-FalseAd-True".
        world().log().info(std::string("fb-") + word(fbReady) + "Un-" + word(unityReady) + "Ad-" +
                           word(admobReady));
        // A loaded fb video is enough. Otherwise its chain restarts, and admob is requested as
        // well when neither unityad nor admob is ready; with unityad ready, fb alone is restarted.
        if (fbReady) return;
        mediation::restartChain(fb);
        if (!unityReady && !admobReady) admob.request_rewardvideo();
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

void AdsMainManagerController::give_Reward() {
    try {
        // The "reward" mode matters: the scope's destructor exempts it from the "none" fallback,
        // as a reward isn't a request that came back empty.
        AdTraceScope trace("Reward", "reward");
        world().log().info("Manager Controller Give Reward.");
        LogPairedEvent(PairedEventNames::VideoReward);
        // Counted before the raise, so the note gives the handlers present at delivery even if one
        // of them changes the list.
        AdTraceScope::note("handlers " + std::to_string(videocomplete.size()));
        videocomplete.raise(nullptr);
        // Runs after the handlers, so the reward is delivered before the next video is prepared. A
        // standard exception from a handler skips this step.
        Request_RewardedVideoAd();
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}
