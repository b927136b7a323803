// Interstitial requests: the order walk, the rotation and the per-network attempts.

#include <exception>
#include <optional>
#include <string_view>

#include "ads/analytics/paired_event.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/mediation_trace.h"
#include "ads/mediation/network_adapters.h"
#include "startup/config/quorvane_ads.h"

using fw::AdTraceScope;
using KzvAdSdk::QuorvaneAds;

namespace {

constexpr std::string_view kNoName = "no_namefound";

const char* placementName(AdsMainManagerController::AdType type) {
    switch (type) {
        case AdsMainManagerController::AdType::SELECTION:
            return "SELECTION";
        case AdsMainManagerController::AdType::GP:
            return "GP";
        case AdsMainManagerController::AdType::EXIT:
            return "EXIT";
    }
    return "?";
}

// The network of a rotation slot, or none for an empty slot.
std::optional<std::string_view> rotationSlot(AdsMainManagerController::AdType type, int slot) {
    if (type == AdsMainManagerController::AdType::EXIT) {
        if (slot == 0) return "fb";
        if (slot == 2) return "unityad";
        return std::nullopt;
    }
    if (slot == 0) return "fb";
    if (slot == 1) return "unityad";
    if (slot == 2) return "admob";
    return std::nullopt;
}

}  // namespace

void AdsMainManagerController::Load_Instertitial_Selection_Ad() {
    requestInterstitial(AdType::SELECTION);
}
void AdsMainManagerController::Load_Instertitial_GP_Ad() {
    requestInterstitial(AdType::GP);
}
void AdsMainManagerController::Load_Instertitial() {
    requestInterstitial(AdType::EXIT);
}

void AdsMainManagerController::requestInterstitial(AdType type) {
    try {
        if (QuorvaneAds::Ad_RoundRobin) {
            AdTraceScope trace(placementName(type), "rotation");
            rotationRequest(type);
            return;
        }
        AdTraceScope trace(placementName(type), "order");
        if (!orderWalk(static_cast<int>(type), 3)) Load_BuitinInstertitial_real();
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

void AdsMainManagerController::Load_Splash_Ad() {
    AdTraceScope trace("Splash", "order");
    orderWalk(8, 3);
}

bool AdsMainManagerController::orderWalk(int mp_id, int passes) {
    int pass = 0;
    int position = 0;
    for (;;) {
        const std::string key = get_adnetworkname(mp_id, position);
        if (key == kNoName) {
            // The end of the list starts another pass; an empty list ends the walk at once.
            if (position > 0 && ++pass < passes) {
                position = 0;
                continue;
            }
            return false;
        }
        bool shown = false;
        if (mp_id == 3)
            shown = show_bannerNetworks(key);
        else if (mp_id == 4)
            shown = show_VideoNetworks(key);
        else
            shown = show_ADnetworks(key);
        if (shown) return true;
        ++position;
    }
}

void AdsMainManagerController::rotationRequest(AdType type) {
    const int slots = total_AdNetwork > 0 ? total_AdNetwork : 1;
    for (;;) {
        const int slot = ((count_Network % slots) + slots) % slots;
        const std::optional<std::string_view> network = rotationSlot(type, slot);
        ++count_Network;
        if (network == "fb") {
            if (show_netowrkFB()) {
                max_attempt = 0;
                return;
            }
        } else if (network == "admob") {
            // The counter is cleared before the show, as the AdMob adapter may call back at once.
            bool loaded = false;
            try {
                loaded = mediation::admob().check_interestitialAdmob;
            } catch (const std::exception&) {
                world().log().error("Ads Not Initialized");
            }
            if (loaded) max_attempt = 0;
            if (show_netowrkAdmob()) return;
        } else if (network == "unityad") {
            if (show_netowrkUnityAd()) return;
        } else {
            AdTraceScope::ask("slot " + std::to_string(slot), "no network");
        }
        if (++max_attempt >= total_attempt) {
            max_attempt = 0;
            Load_BuitinInstertitial_real();
            return;
        }
    }
}

bool AdsMainManagerController::show_ADnetworks(std::string adnetwork_Name) {
    try {
        AdTraceScope trace("Direct", "direct");
        if (adnetwork_Name == "admob") return show_netowrkAdmob();
        if (adnetwork_Name == "fb") return show_netowrkFB();
        if (adnetwork_Name == "unityad") return show_netowrkUnityAd();
        AdTraceScope::ask(adnetwork_Name, "no adapter");
        return false;
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
        return false;
    }
}

bool AdsMainManagerController::show_netowrkAdmob() {
    try {
        AdTraceScope trace("Direct", "direct");
        world().log().info("Admob Func Called . . . . .");
        AdsManagerMainMenu& admob = mediation::admob();
        if (!admob.check_interestitialAdmob) {
            AdTraceScope::ask("admob", "not ready, requested");
            admob.request_interestitial();
            return false;
        }
        AdTraceScope::ask("admob", "shown");
        AdTraceScope::shown("admob");
        LogPairedEvent(PairedEventNames::ADShowAdmob);
        admob.show_interestitial();
        return true;
    } catch (const std::exception&) {
        AdTraceScope::ask("admob", "adapter missing");
        world().log().error("Ads Not Initialized");
        return false;
    }
}

bool AdsMainManagerController::show_netowrkFB() {
    try {
        AdTraceScope trace("Direct", "direct");
        world().log().info("facebook Func Called . . . . .");
        AdsFBInterstitialController& fb = mediation::fbInterstitial();
        if (!fb.isLoaded) {
            AdTraceScope::ask("fb", "not ready, restarted");
            mediation::restartChain(fb);
            return false;
        }
        AdTraceScope::ask("fb", "shown");
        AdTraceScope::shown("fb");
        LogPairedEvent(PairedEventNames::ADShowFacebook);
        fb.ShowInterstitial();
        return true;
    } catch (const std::exception&) {
        AdTraceScope::ask("fb", "adapter missing");
        world().log().error("Ads Not Initialized");
        return false;
    }
}

bool AdsMainManagerController::show_netowrkUnityAd() {
    try {
        AdTraceScope trace("Direct", "direct");
        world().log().info("unity Func Called . . . . .");
        AdsUnityAdsController& unity = mediation::unityAds();
        if (!unity.is_unityadready()) {
            AdTraceScope::ask("unityad", "not ready");
            return false;
        }
        AdTraceScope::ask("unityad", "shown");
        AdTraceScope::shown("unityad");
        LogPairedEvent(PairedEventNames::ADShowUnityAD);
        unity.show_interestAd();
        return true;
    } catch (const std::exception&) {
        AdTraceScope::ask("unityad", "adapter missing");
        world().log().error("Ads Not Initialized");
        return false;
    }
}
