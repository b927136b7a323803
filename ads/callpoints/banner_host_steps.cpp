/*
 * Gives the banner hosts small steps that look up the live ad object at the moment of the call and
 * either act on it or log one shared error. No object is kept between calls, so a step takes
 * effect as soon as its target exists. The two queries, networkReachable and nativePanelShowing,
 * return a value and log nothing themselves.
 */
#include "ads/callpoints/banner_host_steps.h"

#include "ads/adapters/ads_fb_interstitial_controller.h"
#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/callpoints/ad_calling_helper.h"
#include "ads/callpoints/ad_load_warning.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace banner_host {
namespace {
void notInitialized() {
    fw::World::current().log().error("Ads Not Initialized");
}
}  // namespace

bool networkReachable() {
    return fw::World::current().device().reachability() != fw::Reachability::NotReachable;
}

void hideBigBanner() {
    if (AdCallingHelper* helper = AdCallingHelper::AdCallingHelper_ins.get())
        helper->HideBigBanner();
    else
        notInitialized();
}

void hideBanner() {
    if (AdsMainManagerController* c = AdsMainManagerController::live())
        c->hide_Banner();
    else
        notInitialized();
}

void loadBanner() {
    if (AdsMainManagerController* c = AdsMainManagerController::live())
        c->Load_Banner_Ad();
    else
        notInitialized();
}

void hideSmartBanner() {
    if (AdsManagerMainMenu* admob = AdsManagerMainMenu::live())
        admob->hidebanner();
    else
        notInitialized();
}

void requestSmartBanner() {
    if (AdsManagerMainMenu* admob = AdsManagerMainMenu::live())
        admob->request_smart_banner();
    else
        notInitialized();
}

void selectFbInterstitialSet(int set) {
    if (AdsFBInterstitialController* fb = AdsFBInterstitialController::live())
        fb->fb_idSelector = set;
    else
        notInitialized();
}

void callAdWarning(AdsMainManagerController::AdType type) {
    // Instance may create the overlay during this call, so an empty handle means that the template
    // did not load.
    if (fw::Ref<AdLoadWarning> overlay = AdLoadWarning::Instance())
        overlay->CallAdWarning(type);
    else
        notInitialized();
}

bool nativePanelShowing() {
    AdsMainManagerController* c = AdsMainManagerController::live();
    // The pointer test must come first. A missing controller reads as no panel, so the hosts'
    // close handlers go on to ask for their banner.
    return c && c->is_nativebanercheck;
}

}  // namespace banner_host
