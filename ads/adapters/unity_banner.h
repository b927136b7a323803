#pragma once
// The "unityad" network's banner (placement "banner"). Whether it is showing is the mediation
// controller's `is_unitybanner`; a show waits in a routine until the placement is ready. It lives
// wherever the scene setup puts it and does not keep itself across scene changes.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

class UnityBanner : public fw::Component {
  public:
    static inline fw::Ref<UnityBanner> BannerAds_ins;  // Set when it starts.
    // The live banner: `BannerAds_ins`, or found again in the loaded scenes; null when none.
    static UnityBanner* live();

    static constexpr const char* kBannerPlacement = "banner";

    bool unitybannershow = false;  // Asked to show and not hidden since.

    // Clears unitybannershow, becomes BannerAds_ins, initialises the network with UnityAdID.
    void onStart() override;

    void LoadBanner();       // Loads "banner" with OnLoad and OnLoadError.
    void ShowUnityBanner();  // Sets unitybannershow and starts ShowBannerWhenReady.
    void HideBanner();       // Clears unitybannershow; off screen, still loaded.

    // Every 0.5 s of game time until "banner" is ready, then shows it.
    fw::Routine ShowBannerWhenReady();

    // Kit callbacks.
    void OnLoad();
    void OnLoadError(std::string message);
    void OnBannerShow();
    void OnBannerHide();
};
