#pragma once
// The gameplay scene's banner host: the AdMob smart banner instead of the controller's banner
// order, and the panel Audience Network interstitial set.

#include "ads/mediation/ad_event.h"
#include "platform/core/component.h"

class GameplayPrefab : public fw::Component {
  public:
    void onStart() override;
    void onDisable() override;

    // A house ad has closed: request_smart_banner unless the native panel is on screen.
    void OnCrossBtn_loadBanner(const void* sender, const fw::AdEventArgs& e);
};
