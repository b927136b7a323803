#pragma once
// The main menu's banner host: when the menu starts it hides the big and standard banners,
// asks for a SELECTION interstitial on every visit but the first since boot, and shows a
// banner; when a house ad closes it restores the banner.

#include "ads/mediation/ad_event.h"
#include "platform/core/component.h"

class MainMenuPrefab : public fw::Component {
  public:
    // True until a banner host has started with the network reachable: the menu is then
    // shown for the first time since boot.
    static inline bool mainmenufirst = true;

    void onStart() override;
    void onDisable() override;

    // A house ad has closed: Load_Banner_Ad unless the native panel is on screen.
    void OnCrossBtn_loadBanner(const void* sender, const fw::AdEventArgs& e);
};
