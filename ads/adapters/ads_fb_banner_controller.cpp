/*
 * Moves one banner view through load, show and disposal, using the controller's is_facebookbaner
 * as the shared record that a view has loaded. Startup calls LoadBanner, and the kit answers later
 * through AdViewDidLoad or AdViewDidFailWithError, which set or clear that flag. showBanner and
 * DestroyBanner test it first, so calling them before the first load answer has no effect. An
 * exception inside a guarded body ends that operation with a logged error and keeps whatever it
 * had already changed.
 */
#include "ads/adapters/ads_fb_banner_controller.h"

#include "ads/adapters/adapter_support.h"
#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/adapters/ads_utils.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "startup/config/ad_ids.h"

using fw::adapters::controller;
using fw::adapters::guarded;
using KzvAdSdk::AdIDs;

FW_REGISTER(AdsFB_BannerController, "AdsFB_BannerController") {
    r.field("is_fb_bannershow", &AdsFB_BannerController::is_fb_bannershow);
    r.op("LoadBanner", &AdsFB_BannerController::LoadBanner);
    r.op("loadbanner", &AdsFB_BannerController::loadbanner);
    r.op("showBanner", &AdsFB_BannerController::showBanner);
    r.op("DestroyBanner", &AdsFB_BannerController::DestroyBanner);
    r.op("AdViewDidLoad", &AdsFB_BannerController::AdViewDidLoad);
    r.op("AdViewDidFailWithError", &AdsFB_BannerController::AdViewDidFailWithError);
    r.op("AdViewWillLogImpression", &AdsFB_BannerController::AdViewWillLogImpression);
    r.op("AdViewDidClick", &AdsFB_BannerController::AdViewDidClick);
    r.staticField("instance", &AdsFB_BannerController::instance);
}

AdsFB_BannerController* AdsFB_BannerController::live() {
    return fw::adapters::liveInstance<AdsFB_BannerController>(instance);
}

void AdsFB_BannerController::onCreate() {
    instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void AdsFB_BannerController::onStart() {
    is_fb_bannershow = false;
    LoadBanner();
}

void AdsFB_BannerController::LoadBanner() {
    guarded(*this, [&] {
        // A view made earlier goes first, so no replaced banner stays on screen unowned.
        if (adView) adView->dispose();
        adView = fw::audience::AdView::create(fw::adapters::unitId(AdIDs::FBBannerID),
                                              fw::audience::AdSize::BannerHeight50);
        adView->bind(fw::Ref<fw::Component>(this));
        // The handlers capture a Ref and test it on each event, so an event that comes after this
        // component is gone is dropped.
        fw::Ref<AdsFB_BannerController> self(this);
        adView->adViewDidLoad = [self] {
            if (self) self->AdViewDidLoad();
        };
        adView->adViewDidFailWithError = [self](const std::string& error) {
            if (self) self->AdViewDidFailWithError(error);
        };
        adView->adViewWillLogImpression = [self] {
            if (self) self->AdViewWillLogImpression();
        };
        adView->adViewDidClick = [self] {
            if (self) self->AdViewDidClick();
        };
        // Comes last, so that an answer cannot arrive before its handler is attached.
        adView->loadAd();
    });
}

void AdsFB_BannerController::loadbanner() {
    guarded(*this, [&] {
        // A loaded view is kept: LoadBanner would dispose it and wait for a new answer.
        if (controller().is_facebookbaner) return;
        LoadBanner();
    });
}

void AdsFB_BannerController::showBanner() {
    guarded(*this, [&] {
        if (!controller().is_facebookbaner) return;
        world().log().info("Showing facebook banner ad");
        is_fb_bannershow = true;
        // y runs down from the top edge in layout units, so the top position is 0. For the bottom,
        // a converted screen height of 640 gives 640 - 50 = 590, which sets the banner's lower
        // edge on the screen's.
        double y = 0;
        if (AdsUtils::bannerPosition() == AdsUtils::BannerPosition::BOTTOM)
            y = fw::audience::AdUtility::convert(world().device().screenHeight()) - kBannerHeight;
        fw::adapters::need(adView).show(0, y);
    });
}

void AdsFB_BannerController::DestroyBanner() {
    guarded(*this, [&] {
        if (!adView || !controller().is_facebookbaner) return;
        is_fb_bannershow = false;
        controller().is_facebookbaner = false;
        // Disposed before the pointer is dropped, since reset by itself gives up no more than this
        // component's share of the object.
        adView->dispose();
        adView.reset();
    });
}

void AdsFB_BannerController::AdViewDidLoad() {
    guarded(*this, [&] {
        world().log().info("Ad view loaded.");
        controller().is_facebookbaner = true;
    });
}

void AdsFB_BannerController::AdViewDidFailWithError(const std::string& error) {
    guarded(*this, [&] {
        // No retry follows, but the cleared flag lets the next loadbanner start a new load.
        controller().is_facebookbaner = false;
        world().log().info("Ad view failed to load with error: " + error);
    });
}

void AdsFB_BannerController::AdViewWillLogImpression() {
    world().log().info("Ad view logged impression.");
}

void AdsFB_BannerController::AdViewDidClick() {
    guarded(*this, [&] {
        world().log().info("Ad view clicked.");
        AdsManagerMainMenu* admob = AdsManagerMainMenu::live();
        // The throw stays inside this guard and becomes the usual logged error.
        if (!admob) throw std::runtime_error("no AdMob adapter");
        admob->hidebanner();
    });
}
