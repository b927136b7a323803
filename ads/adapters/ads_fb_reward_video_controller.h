#pragma once
// The Audience Network rewarded-video adapter: keeps one video loading from the start of the
// game, reports through `isLoaded` whether it is ready, shows it when the mediation controller
// asks and passes the reward of a completed video to the controller. A failed load walks the
// placement identifiers FBVideoID_Custom, FBVideoID, FBVideoID_All. It sits on the persistent
// ad manager object. Every operation catches any failure of its body and logs the error
// "Ads Not Initialized"; a missing identifier fails that load.

#include <memory>
#include <string>

#include "platform/adnet/audience_network.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class AdsFB_RewardVideoController : public fw::Component {
  public:
    static inline fw::Ref<AdsFB_RewardVideoController> instance;  // Set when it wakes.
    // The live adapter: `instance`, or found again in the loaded scenes; null when none.
    static AdsFB_RewardVideoController* live();

    std::shared_ptr<fw::audience::RewardedVideoAd> rewardedVideoAd;  // The current ad, or none.
    bool isLoaded = false;  // A video is loaded and not yet shown.
    bool check1 = false;    // Retry-chain step, as in AdsFBInterstitialController.
    bool check2 = false;
    std::string interID;  // Identifier of the current load.

    void onCreate() override;   // Becomes `instance`; survives scene changes.
    void onStart() override;    // Not loaded, a fresh chain, loadrewardedvideo.
    void onDestroy() override;  // Disposes the current ad.

    void LoadRewardedVideo();  // A fresh chain, then loadrewardedvideo.
    void loadrewardedvideo();  // Replaces the current ad with a load of the chain's step.
    // Shows a loaded video (no reload); else a fresh chain and loadrewardedvideo.
    void ShowRewardedVideo();

    // Kit callbacks.
    void RewardedVideoAdDidLoad();
    void RewardedVideoAdDidFailWithError(const std::string& error);
    void RewardedVideoAdWillLogImpression();
    void RewardedVideoAdDidClick();
    void RewardedVideoAdComplete();
    void RewardedVideoAdDidClose();
};
