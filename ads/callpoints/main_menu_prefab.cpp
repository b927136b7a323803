/*
 * Resets the banners when the menu starts, then loads a new one, with an interstitial request in
 * between on later visits. The static mainmenufirst is shared with the other hosts, which also
 * clear it.
 */
#include "ads/callpoints/main_menu_prefab.h"

#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/adapters/native_panel_link.h"
#include "ads/callpoints/banner_host_steps.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(MainMenuPrefab, "MainMenuPrefab") {
    r.staticField("mainmenufirst", &MainMenuPrefab::mainmenufirst);
}

void MainMenuPrefab::onStart() {
    // An offline start returns before mainmenufirst is touched, so the next start with a network
    // can still be the first visit.
    if (!banner_host::networkReachable()) return;
    NativePanelLink::panelsMayRequest = true;
    banner_host::hideBigBanner();
    banner_host::hideBanner();
    AdsMainManagerController::crossbtn.add(*this, &MainMenuPrefab::OnCrossBtn_loadBanner);
    world().setTimeScale(1);
    if (!mainmenufirst) {
        banner_host::selectFbInterstitialSet(0);
        banner_host::hideSmartBanner();
        AdsManagerMainMenu::IsBigBannerShowing = false;
        banner_host::callAdWarning(AdsMainManagerController::AdType::SELECTION);
    }
    banner_host::loadBanner();
    // Cleared after the test above: the first start sees true and skips the interstitial, the next
    // sees false and asks for it.
    mainmenufirst = false;
}

void MainMenuPrefab::onDisable() {
    AdsMainManagerController::crossbtn.remove(*this, &MainMenuPrefab::OnCrossBtn_loadBanner);
}

void MainMenuPrefab::OnCrossBtn_loadBanner(const void* /*sender*/, const fw::AdEventArgs& /*e*/) {
    if (!banner_host::nativePanelShowing()) banner_host::loadBanner();
}
