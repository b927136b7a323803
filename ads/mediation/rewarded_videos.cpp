// Rewarded-video requests, reward delivery and keeping a video in preparation.

#include <exception>
#include <string>

#include "ads/analytics/paired_event.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/mediation_trace.h"
#include "ads/mediation/network_adapters.h"
#include "startup/config/quorvane_ads.h"

using fw::AdTraceScope;
using KzvAdSdk::QuorvaneAds;

namespace {

const char* word(bool b) {
    return b ? "True" : "False";
}

void startUnityVideo(AdsUnityAdsController& unity) {
    AdTraceScope::ask("unityad", "shown");
    AdTraceScope::shown("unityad");
    LogPairedEvent(PairedEventNames::RewardVideoUnity);
    unity.startRoutine(unity.WaitForAd(), "WaitForAd");
}

// The priority walk's first two networks: a loaded Audience Network video, else a ready unityad
// one (Audience Network restarts its chain when it has none). True when one was shown.
bool showPriorityVideo() {
    AdsFB_RewardVideoController& fb = mediation::fbVideo();
    if (fb.isLoaded) {
        AdTraceScope::ask("fb", "shown");
        AdTraceScope::shown("fb");
        LogPairedEvent(PairedEventNames::RewardVideoFacebook);
        fb.ShowRewardedVideo();
        return true;
    }
    AdTraceScope::ask("fb", "not ready, restarted");
    mediation::restartChain(fb);
    AdsUnityAdsController& unity = mediation::unityAds();
    if (unity.is_unityrewardvideo_Available()) {
        startUnityVideo(unity);
        return true;
    }
    AdTraceScope::ask("unityad", "not ready");
    return false;
}

}  // namespace

void AdsMainManagerController::loadReward_VideoAd() {
    try {
        const bool priority = QuorvaneAds::VideoAd_RoundRobin;
        AdTraceScope trace("RewardVideo", priority ? "priority" : "order");
        LogPairedEvent(PairedEventNames::FirstRewardVideoCall);
        if (!priority) {
            if (!orderWalk(4, 1)) Load_BuiltinVideo();
            return;
        }
        if (showPriorityVideo()) return;
        AdsManagerMainMenu& admob = mediation::admob();
        if (admob.check_VideoAdmob) {
            AdTraceScope::ask("admob", "shown");
            AdTraceScope::shown("admob");
            LogPairedEvent(PairedEventNames::RewardVideoAdmob);
            admob.showrewardvideo();
            return;
        }
        AdTraceScope::ask("admob", "not ready, requested");
        admob.request_rewardvideo();
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

void AdsMainManagerController::Load_RewardedVideoAd() {
    try {
        AdTraceScope trace("RewardVideo", "priority");
        removeall_rewardevent();
        LogPairedEvent(PairedEventNames::FirstRewardVideoCall);
        if (showPriorityVideo()) return;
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
    try {
        AdTraceScope trace("RewardVideo", "direct");
        if (adnetwork_Name == "admob") return show_netowrk_video_Admob();
        if (adnetwork_Name == "fb") return show_netowrk_video_FB();
        if (adnetwork_Name == "unityad") return show_netowrk_video_UnityAd();
        AdTraceScope::ask(adnetwork_Name, "no adapter");
        return false;
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
        return false;
    }
}

bool AdsMainManagerController::show_netowrk_video_Admob() {
    try {
        AdTraceScope trace("RewardVideo", "direct");
        AdsManagerMainMenu& admob = mediation::admob();
        if (!admob.check_VideoAdmob) {
            AdTraceScope::ask("admob", "not ready, requested");
            admob.request_rewardvideo();
            return false;
        }
        AdTraceScope::ask("admob", "shown");
        AdTraceScope::shown("admob");
        LogPairedEvent(PairedEventNames::RewardVideoAdmob);
        admob.showrewardvideo();
        return true;
    } catch (const std::exception&) {
        AdTraceScope::ask("admob", "adapter missing");
        world().log().error("Ads Not Initialized");
        return false;
    }
}

bool AdsMainManagerController::show_netowrk_video_FB() {
    try {
        AdTraceScope trace("RewardVideo", "direct");
        AdsFB_RewardVideoController& fb = mediation::fbVideo();
        if (!fb.isLoaded) {
            AdTraceScope::ask("fb", "not ready, restarted");
            mediation::restartChain(fb);
            return false;
        }
        AdTraceScope::ask("fb", "shown");
        AdTraceScope::shown("fb");
        LogPairedEvent(PairedEventNames::RewardVideoFacebook);
        fb.ShowRewardedVideo();
        return true;
    } catch (const std::exception&) {
        AdTraceScope::ask("fb", "adapter missing");
        world().log().error("Ads Not Initialized");
        return false;
    }
}

bool AdsMainManagerController::show_netowrk_video_UnityAd() {
    try {
        AdTraceScope trace("RewardVideo", "direct");
        AdsUnityAdsController& unity = mediation::unityAds();
        if (!unity.is_unityrewardvideo_Available()) {
            AdTraceScope::ask("unityad", "not ready");
            return false;
        }
        startUnityVideo(unity);
        return true;
    } catch (const std::exception&) {
        AdTraceScope::ask("unityad", "adapter missing");
        world().log().error("Ads Not Initialized");
        return false;
    }
}

void AdsMainManagerController::Load_BuiltinVideo() {
    try {
        AdTraceScope::fallback("builtin video");
        if (!QuorvaneAds::AD_DisableStartApp) LogPairedEvent(PairedEventNames::RewardVideoStartApp);
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

void AdsMainManagerController::Request_RewardedVideoAd() {
    try {
        AdsFB_RewardVideoController& fb = mediation::fbVideo();
        AdsUnityAdsController& unity = mediation::unityAds();
        AdsManagerMainMenu& admob = mediation::admob();
        const bool fbReady = fb.isLoaded;
        const bool unityReady = unity.is_unityrewardvideo_Available();
        const bool admobReady = admob.check_VideoAdmob;
        world().log().info(std::string("fb-") + word(fbReady) + "Un-" + word(unityReady) + "Ad-" +
                           word(admobReady));
        if (fbReady) return;
        mediation::restartChain(fb);
        if (!unityReady && !admobReady) admob.request_rewardvideo();
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

void AdsMainManagerController::give_Reward() {
    try {
        AdTraceScope trace("Reward", "reward");
        world().log().info("Manager Controller Give Reward.");
        LogPairedEvent(PairedEventNames::VideoReward);
        AdTraceScope::note("handlers " + std::to_string(videocomplete.size()));
        videocomplete.raise(nullptr);
        Request_RewardedVideoAd();
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}
