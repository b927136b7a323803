/*
 * Sets up ads when a level screen starts, asks for an interstitial through the overlay, and
 * reloads the banner after a house ad closes.
 */
#include "ads/callpoints/level_player_prefab.h"

#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/callpoints/banner_host_steps.h"
#include "ads/callpoints/main_menu_prefab.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(LevelPlayerPrefab, "LevelPlayerPrefab") {}

void LevelPlayerPrefab::onStart() {
    if (!banner_host::networkReachable()) return;
    banner_host::selectFbInterstitialSet(0);
    AdsMainManagerController::crossbtn.add(*this, &LevelPlayerPrefab::OnCrossBtn_loadBanner);
    world().setTimeScale(1);
    // Cleared here too, so a menu opened after this screen counts as a later visit.
    MainMenuPrefab::mainmenufirst = false;
    AdsManagerMainMenu::IsBigBannerShowing = false;
    // GP travels through the overlay, AdCalling and the helper's delay, and ends in
    // Load_Instertitial_GP_Ad.
    banner_host::callAdWarning(AdsMainManagerController::AdType::GP);
}

void LevelPlayerPrefab::onDisable() {
    AdsMainManagerController::crossbtn.remove(*this, &LevelPlayerPrefab::OnCrossBtn_loadBanner);
}

void LevelPlayerPrefab::OnCrossBtn_loadBanner(const void* /*sender*/,
                                              const fw::AdEventArgs& /*e*/) {
    if (!banner_host::nativePanelShowing()) banner_host::loadBanner();
}
