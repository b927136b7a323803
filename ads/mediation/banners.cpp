// Banner requests: the order walk over list 3, the AdMob / Audience Network rotation, the
// per-network attempts and hiding.

#include <exception>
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

// One network's turn of the banner rotation: asked without its called line; a key missing from
// the table counts as nothing ready.
bool rotationTurn(AdsMainManagerController& controller, std::string_view key) {
    const mediation::NetworkEntry* network = mediation::findNetwork(AdFormat::Banner, key);
    return network && mediation::ask(controller, *network);
}

}  // namespace

void AdsMainManagerController::Load_Banner_Ad() {
    try {
        const bool rotation = QuorvaneAds::BannerAd_RoundRobin;
        AdTraceScope trace("Banner", rotation ? "banner rotation" : "order");
        if (mediation::admob().is_admobban_show || mediation::fbBanner().is_fb_bannershow) {
            AdTraceScope::note("a banner is on screen");
            return;
        }
        world().log().info("No Banner Showing Calling Banner");
        LogPairedEvent(PairedEventNames::FirstBanner);
        if (!rotation) {
            if (!orderWalk(3, 1)) Load_Buitin_Banner();
            return;
        }
        // The rotation alternates: 0 and 3 are AdMob's turn, 1 and 2 Audience Network's. A
        // network that has nothing loaded hands the next request to the other one.
        if (ban_attempt == 0 || ban_attempt == 3) {
            ban_attempt = rotationTurn(*this, "admob") ? 0 : 1;
        } else if (ban_attempt == 1 || ban_attempt == 2) {
            ban_attempt = rotationTurn(*this, "fb") ? 2 : 3;
        } else {
            AdTraceScope::note("banner rotation state " + std::to_string(ban_attempt));
        }
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

bool AdsMainManagerController::show_bannerNetworks(std::string adnetwork_Name) {
    return mediation::attemptByOrderKey(*this, AdFormat::Banner, adnetwork_Name);
}

bool AdsMainManagerController::show_netowrk_banner_Admob() {
    return mediation::attemptByName(*this, AdFormat::Banner, "admob");
}

bool AdsMainManagerController::show_netowrk_banner_FB() {
    return mediation::attemptByName(*this, AdFormat::Banner, "fb");
}

bool AdsMainManagerController::show_netowrk_banner_Unity() {
    return mediation::attemptByName(*this, AdFormat::Banner, "unityad");
}

void AdsMainManagerController::Load_Buitin_Banner() {
    try {
        AdTraceScope::fallback("builtin banner");
        if (!QuorvaneAds::AD_DisableStartApp) LogPairedEvent(PairedEventNames::NotATALLBanner);
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

void AdsMainManagerController::hide_Banner() {
    try {
        AdsManagerMainMenu& admob = mediation::admob();
        admob.hide_normal_banner();
        admob.hidebanner();
        if (is_facebookbaner) {
            AdsFB_BannerController& fb = mediation::fbBanner();
            if (fb.is_fb_bannershow) {
                fb.DestroyBanner();
                fb.loadbanner();
            }
        }
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}
