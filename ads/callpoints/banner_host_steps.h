#pragma once
// The steps the three banner hosts share. Each step that needs a missing ad-manager piece logs
// "Ads Not Initialized" and does nothing more, so the host goes on with its other steps.

#include "ads/mediation/ads_main_manager_controller.h"

namespace banner_host {

bool networkReachable();            // The device reports some network.
void hideBigBanner();               // HideBigBanner of AdCallingHelper_ins.
void hideBanner();                  // hide_Banner of the controller.
void loadBanner();                  // Load_Banner_Ad of the controller.
void hideSmartBanner();             // hidebanner of the AdMob adapter.
void requestSmartBanner();          // request_smart_banner of the AdMob adapter.
void selectFbInterstitialSet(int);  // fb_idSelector of the Audience Network interstitial.
void callAdWarning(AdsMainManagerController::AdType type);  // The overlay's CallAdWarning.
bool nativePanelShowing();  // is_nativebanercheck of the controller; false without one.

}  // namespace banner_host
