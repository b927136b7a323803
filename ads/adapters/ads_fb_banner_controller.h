#pragma once
// The Audience Network banner adapter: one 50-unit-high banner view of FBBannerID, created at
// the start of the game; whether it is loaded is the mediation controller's `is_facebookbaner`,
// whether it is on screen `is_fb_bannershow`. It shows at the top or bottom edge the scene's
// AdsUtils says. It sits on the persistent ad manager object. Every operation catches any
// failure of its body and logs the error "Ads Not Initialized".

#include <memory>
#include <string>

#include "platform/adnet/audience_network.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class AdsFB_BannerController : public fw::Component {
  public:
    static inline fw::Ref<AdsFB_BannerController> instance;  // Set when it wakes.
    // The live adapter: `instance`, or found again in the loaded scenes; null when none.
    static AdsFB_BannerController* live();

    std::shared_ptr<fw::audience::AdView> adView;  // The banner view, or none.
    bool is_fb_bannershow = false;                 // The banner is on screen.

    void onCreate() override;  // Becomes `instance`; survives scene changes.
    void onStart() override;   // Not on screen; LoadBanner.

    void LoadBanner();  // Creates and loads a new banner view.
    void loadbanner();  // LoadBanner unless the controller's is_facebookbaner is set.
    // On screen at the AdsUtils edge when loaded (is_facebookbaner); else nothing.
    void showBanner();
    // Off screen and disposed, the controller's flag cleared; nothing without a loaded view.
    void DestroyBanner();

    // Kit callbacks.
    void AdViewDidLoad();
    void AdViewDidFailWithError(const std::string& error);
    void AdViewWillLogImpression();
    void AdViewDidClick();

    static constexpr double kBannerHeight = 50;  // Layout units.
};
