// The built-in fallback: one of the publisher's house ads in a scene loaded on top of the
// current one — the GIF scene (build index 2) or the full-screen picture scene (build index 3).

#include <exception>

#include "ads/analytics/paired_event.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/house_ad_sources.h"
#include "ads/mediation/mediation_trace.h"
#include "platform/core/world.h"
#include "startup/config/quorvane_ads.h"

using fw::AdTraceScope;
using KzvAdSdk::QuorvaneAds;

void AdsMainManagerController::Load_BuitinInstertitial_real() {
    try {
        AdTraceScope trace("Direct", "direct");
        world().log().info("static fullscreen AD");
        LogPairedEvent(PairedEventNames::ADShowNotATALL);
        // After the full-screen state the fallback starts over at the GIF state.
        if (lastattempt >= 2 || lastattempt < 0) lastattempt = 0;
        if (lastattempt == 0) {
            ++countlastattempt;
            lastattempt = 1;
            if (!QuorvaneAds::arlistgif.empty() && HouseAdSources::gifs() >= 1) {
                LogPairedEvent(PairedEventNames::ADShowGif);
                hide_Banner();
                world().loadSceneAsync("2", fw::LoadMode::Additive);
                countlastattempt = 0;
                AdTraceScope::fallback("gif");
                return;
            }
            if (countlastattempt == lasttotalattempt) {
                countlastattempt = 0;
                AdTraceScope::fallback("house none");
                return;
            }
        }
        ++countlastattempt;
        lastattempt = 2;
        if (!QuorvaneAds::arlistfullinster.empty() && HouseAdSources::fullScreenImage()) {
            LogPairedEvent(PairedEventNames::ADShowFullscreen);
            hide_Banner();
            world().loadSceneAsync("3", fw::LoadMode::Additive);
            countlastattempt = 0;
            AdTraceScope::fallback("fullscreen");
            return;
        }
        if (countlastattempt == lasttotalattempt) countlastattempt = 0;
        AdTraceScope::fallback("house none");
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}
