// Banner requests: the order walk over list 3, the AdMob / Audience Network rotation, the
// per-network attempts and hiding.

#include <exception>

#include "ads/analytics/paired_event.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/mediation_trace.h"
#include "ads/mediation/network_adapters.h"
#include "startup/config/quorvane_ads.h"

using fw::AdTraceScope;
using KzvAdSdk::QuorvaneAds;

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
            if (is_admobbaner) {
                AdTraceScope::ask("admob", "shown");
                AdTraceScope::shown("admob");
                LogPairedEvent(PairedEventNames::ADShowBannerAdmob);
                mediation::admob().show_normal_banner();
                ban_attempt = 0;
            } else {
                AdTraceScope::ask("admob", "not ready, requested");
                mediation::admob().request_normal_banner();
                ban_attempt = 1;
            }
        } else if (ban_attempt == 1 || ban_attempt == 2) {
            if (is_facebookbaner) {
                AdTraceScope::ask("fb", "shown");
                AdTraceScope::shown("fb");
                LogPairedEvent(PairedEventNames::ADShowBannerFacebook);
                mediation::fbBanner().showBanner();
                ban_attempt = 2;
            } else {
                AdTraceScope::ask("fb", "not ready, loading");
                ban_attempt = 3;
                mediation::fbBanner().loadbanner();
            }
        } else {
            AdTraceScope::note("banner rotation state " + std::to_string(ban_attempt));
        }
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

bool AdsMainManagerController::show_bannerNetworks(std::string adnetwork_Name) {
    try {
        AdTraceScope trace("Banner", "direct");
        if (adnetwork_Name == "admob") {
            world().log().info("show admob network");
            return show_netowrk_banner_Admob();
        }
        if (adnetwork_Name == "fb") return show_netowrk_banner_FB();
        AdTraceScope::ask(adnetwork_Name, "no adapter");
        return false;
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
        return false;
    }
}

bool AdsMainManagerController::show_netowrk_banner_Admob() {
    try {
        AdTraceScope trace("Banner", "direct");
        world().log().info("admob banner called");
        AdsManagerMainMenu& admob = mediation::admob();
        if (!is_admobbaner) {
            AdTraceScope::ask("admob", "not ready, requested");
            admob.request_normal_banner();
            return false;
        }
        AdTraceScope::ask("admob", "shown");
        AdTraceScope::shown("admob");
        LogPairedEvent(PairedEventNames::ADShowBannerAdmob);
        admob.show_normal_banner();
        return true;
    } catch (const std::exception&) {
        AdTraceScope::ask("admob", "adapter missing");
        world().log().error("Ads Not Initialized");
        return false;
    }
}

bool AdsMainManagerController::show_netowrk_banner_FB() {
    try {
        AdTraceScope trace("Banner", "direct");
        world().log().info("fb banner called");
        AdsFB_BannerController& fb = mediation::fbBanner();
        if (!is_facebookbaner) {
            AdTraceScope::ask("fb", "not ready, loading");
            fb.loadbanner();
            return false;
        }
        AdTraceScope::ask("fb", "shown");
        AdTraceScope::shown("fb");
        LogPairedEvent(PairedEventNames::ADShowBannerFacebook);
        fb.showBanner();
        return true;
    } catch (const std::exception&) {
        AdTraceScope::ask("fb", "adapter missing");
        world().log().error("Ads Not Initialized");
        return false;
    }
}

bool AdsMainManagerController::show_netowrk_banner_Unity() {
    try {
        AdTraceScope trace("Banner", "direct");
        world().log().info("unity banner");
        UnityBanner& unity = mediation::unityBanner();
        if (!is_unitybanner) {
            AdTraceScope::ask("unityad", "not ready, loading");
            unity.LoadBanner();
            return false;
        }
        AdTraceScope::ask("unityad", "shown");
        AdTraceScope::shown("unityad");
        LogPairedEvent(PairedEventNames::ADShowBannerUnity);
        unity.ShowUnityBanner();
        return true;
    } catch (const std::exception&) {
        AdTraceScope::ask("unityad", "adapter missing");
        world().log().error("Ads Not Initialized");
        return false;
    }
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
