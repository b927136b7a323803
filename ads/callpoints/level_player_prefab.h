#pragma once
// The banner host of a level screen: asks for a GP interstitial when the screen opens and
// restores the banner when a house ad closes.

#include "ads/mediation/ad_event.h"
#include "platform/core/component.h"

class LevelPlayerPrefab : public fw::Component {
  public:
    void onStart() override;
    void onDisable() override;

    // A house ad has closed: Load_Banner_Ad unless the native panel is on screen.
    void OnCrossBtn_loadBanner(const void* sender, const fw::AdEventArgs& e);
};
