/*
 * Prepares ads when gameplay starts and asks for the smart banner again after a house ad closes.
 */
#include "ads/callpoints/gameplay_prefab.h"

#include "ads/callpoints/banner_host_steps.h"
#include "ads/callpoints/main_menu_prefab.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

FW_REGISTER(GameplayPrefab, "GameplayPrefab") {}

void GameplayPrefab::onStart() {
    // Without a network the whole setup is skipped, including the subscription, and mainmenufirst
    // keeps its value.
    if (!banner_host::networkReachable()) return;
    AdsMainManagerController::crossbtn.add(*this, &GameplayPrefab::OnCrossBtn_loadBanner);
    world().setTimeScale(1);
    MainMenuPrefab::mainmenufirst = false;
    banner_host::selectFbInterstitialSet(2);
    if (world().device().isAndroid()) {
        // The big and standard banners are taken down before the smart banner is requested in
        // their place.
        banner_host::hideBigBanner();
        banner_host::hideBanner();
        banner_host::requestSmartBanner();
    }
}

void GameplayPrefab::onDisable() {
    // Undoes the subscription from onStart; crossbtn is static and shared with the other banner
    // hosts.
    AdsMainManagerController::crossbtn.remove(*this, &GameplayPrefab::OnCrossBtn_loadBanner);
}

void GameplayPrefab::OnCrossBtn_loadBanner(const void* /*sender*/, const fw::AdEventArgs& /*e*/) {
    if (!banner_host::nativePanelShowing()) banner_host::requestSmartBanner();
}
