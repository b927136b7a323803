#pragma once
// The Audience Network interstitial adapter: keeps one interstitial loading from the start of
// the game, reports through `isLoaded` whether it is ready, shows it when the mediation
// controller asks and loads the next at once. A failed load walks three placement identifiers
// (custom, plain, all) of the set `fb_idSelector` names: 1 exit, 2 panel, anything else normal.
// It sits on the persistent ad manager object. Every operation catches any failure of its body
// and logs the error "Ads Not Initialized"; a missing identifier fails that load.

#include <memory>
#include <string>

#include "platform/adnet/audience_network.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class AdsFBInterstitialController : public fw::Component {
  public:
    static inline fw::Ref<AdsFBInterstitialController> instance;  // Set when it wakes.
    // The live adapter: `instance`, or found again in the loaded scenes; null when none.
    static AdsFBInterstitialController* live();

    std::shared_ptr<fw::audience::InterstitialAd> interstitialAd;  // The current ad, or none.
    bool isLoaded = false;  // An interstitial is loaded and not yet shown.
    // Retry-chain step: both clear → custom, check1 only → plain, both set → all (check2 alone
    // also means custom).
    bool check1 = false;
    bool check2 = false;
    int fb_idSelector = 0;  // Identifier set: 0 normal, 1 exit, 2 panel.
    std::string interID;    // Identifier of the current load.

    void onCreate() override;   // Becomes `instance`; survives scene changes.
    void onStart() override;    // Not loaded, a fresh chain, loadinterstitial.
    void onDestroy() override;  // Disposes the current ad.

    void LoadInterstitial();  // A fresh chain, then loadinterstitial.
    void loadinterstitial();  // Disposes the current ad and loads the chain's current step.
    // Shows a loaded ad; in every case then a fresh chain and loadinterstitial.
    void ShowInterstitial();

    // Kit callbacks.
    void InterstitialAdDidLoad();
    void InterstitialAdDidFailWithError(const std::string& error);
    void InterstitialAdWillLogImpression();
    void InterstitialAdDidClick();
    void InterstitialAdActivityDestroyed();
};
