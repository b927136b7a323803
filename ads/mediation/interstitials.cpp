// Interstitial requests: the order walk, the rotation and the per-network attempts.

#include <exception>
#include <string_view>

#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/mediation_trace.h"
#include "ads/mediation/network_table.h"
#include "platform/core/world.h"
#include "startup/config/quorvane_ads.h"

using fw::AdTraceScope;
using KzvAdSdk::QuorvaneAds;
using mediation::AdFormat;

namespace {

// Sentinel that orderWalk reads as the end of an order list, so it can't serve as a network key.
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

// The value of `type` doubles as the id of its order list. The trace scope opens here, ahead of
// the networks, so their answers and the fallback land in one record.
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

// Walks list 8 up to three times. There is no built-in fallback here, so a walk that shows nothing
// leaves "none" in the record.
void AdsMainManagerController::Load_Splash_Ad() {
    AdTraceScope trace("Splash", "order");
    orderWalk(8, 3);
}

// True as soon as one network shows. With two keys and `passes` 3, positions 0 and 1 are tried,
// the sentinel at 2 starts the next pass, and the walk gives up after six attempts.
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
        if (mediation::attemptByOrderKey(*this, mediation::formatOfOrderList(mp_id), key))
            return true;
        ++position;
    }
}

// `count_Network` outlives the request, so the next one starts at the slot after the last one
// tried. At least one slot is assumed, which avoids a modulo by zero.
void AdsMainManagerController::rotationRequest(AdType type) {
    const int slots = total_AdNetwork > 0 ? total_AdNetwork : 1;
    for (;;) {
        // The second modulo keeps a negative counter in range: -1 with 3 slots gives -1, then 2.
        const int slot = ((count_Network % slots) + slots) % slots;
        const mediation::NetworkEntry* network =
            mediation::rotationNetwork(type == AdType::EXIT, slot);
        ++count_Network;
        if (network) {
            if (network->clear == mediation::RotationClear::BeforeShow) {
                // Cleared before the show, as such an adapter may call back at once.
                bool loaded = false;
                // A failed look-up is caught here so that it costs one attempt instead of ending
                // the whole request.
                try {
                    loaded = network->ready(*this);
                } catch (const std::exception&) {
                    world().log().error("Ads Not Initialized");
                }
                if (loaded) max_attempt = 0;
            }
            if (mediation::attempt(*this, AdFormat::Interstitial, *network)) {
                if (network->clear == mediation::RotationClear::AfterShow) max_attempt = 0;
                return;
            }
        } else {
            // An empty slot counts as a failed attempt too, such as slot 1 of the shipped EXIT
            // rotation.
            AdTraceScope::ask("slot " + std::to_string(slot), "no network");
        }
        // Failures carry over when the shown network has RotationClear::Never. With
        // `total_attempt` 3, two failures before such a show leave 2, and one more failure in the
        // next request brings the built-in ad.
        if (++max_attempt >= total_attempt) {
            max_attempt = 0;
            Load_BuitinInstertitial_real();
            return;
        }
    }
}

bool AdsMainManagerController::show_ADnetworks(std::string adnetwork_Name) {
    return mediation::attemptByOrderKey(*this, AdFormat::Interstitial, adnetwork_Name);
}

// Goes by name, so unlike show_ADnetworks it ignores `byOrderKey` and logs no selected line.
bool AdsMainManagerController::show_netowrkAdmob() {
    return mediation::attemptByName(*this, AdFormat::Interstitial, "admob");
}

bool AdsMainManagerController::show_netowrkFB() {
    return mediation::attemptByName(*this, AdFormat::Interstitial, "fb");
}

bool AdsMainManagerController::show_netowrkUnityAd() {
    return mediation::attemptByName(*this, AdFormat::Interstitial, "unityad");
}
