#pragma once
// The adapter of the network keyed "unityad": interstitials from placement "video", rewarded
// videos from placement "rewardedVideo". The network preloads by itself once initialised; the
// adapter only asks whether a placement is ready, and a show waits in a routine until it is,
// then shows the placement's content when that is a showable ad. It sits on the persistent ad
// manager object. A show that fails or is skipped only logs; only a finished rewarded video
// pays, through the mediation controller's give_Reward.

#include <string>

#include "platform/adnet/unityads.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

class AdsUnityAdsController : public fw::Component {
  public:
    static inline fw::Ref<AdsUnityAdsController> instance;  // Set when it wakes.
    // The live adapter: `instance`, or found again in the loaded scenes; null when none.
    static AdsUnityAdsController* live();

    static constexpr const char* kVideoPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    void onCreate() override;  // Becomes `instance`; survives scene changes.
    // Initialises the network with UnityAdID (test mode off) when the device supports it.
    void onStart() override;

    bool is_unityadready();                // Placement "video" is ready.
    bool is_unityrewardvideo_Available();  // Placement "rewardedVideo" is ready.
    void show_interestAd();                // Starts ShowAdWhenReady.
    void ShowRewardedAd();                 // Starts WaitForAd.

    // Every 0.25 s of game time until "video" is ready, then shows its content.
    fw::Routine ShowAdWhenReady();
    // Every frame until "rewardedVideo" is ready, then shows its content.
    fw::Routine WaitForAd();

    void HandleInterstitialResult(fw::unityads::ShowResult result);  // Logs the result.
    void HandleRewardResult(fw::unityads::ShowResult result);        // Finished pays; others log.
    // The same by result value (Failed 0, Skipped 1, Finished 2), for scenes and scenarios.
    void HandleInterstitialResultValue(int result);
    void HandleRewardResultValue(int result);
};
