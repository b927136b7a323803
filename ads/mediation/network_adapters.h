#pragma once
// The controller's view of the network adapters: each accessor returns the adapter's single live
// instance (found again in the loaded scenes when its handle reads empty) or throws when there is
// none, which the calling operation turns into "Ads Not Initialized".

#include <stdexcept>

#include "ads/adapters/ads_fb_banner_controller.h"
#include "ads/adapters/ads_fb_interstitial_controller.h"
#include "ads/adapters/ads_fb_reward_video_controller.h"
#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/adapters/ads_unity_ads_controller.h"
#include "ads/adapters/unity_banner.h"
#include "platform/core/world.h"

namespace mediation {

// A missing adapter: the operation that needed it is abandoned.
struct MissingAdapter : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
T& liveAdapter(const fw::Ref<T>& handle, const char* name) {
    if (T* t = handle.get()) return *t;
    if (fw::World* world = fw::World::currentOrNull())
        if (T* found = world->findObjectOfType<T>()) return *found;
    throw MissingAdapter(name);
}

inline AdsManagerMainMenu& admob() {
    return liveAdapter(AdsManagerMainMenu::instance, "AdsManagerMainMenu");
}
inline AdsFBInterstitialController& fbInterstitial() {
    return liveAdapter(AdsFBInterstitialController::instance, "AdsFBInterstitialController");
}
inline AdsFB_RewardVideoController& fbVideo() {
    return liveAdapter(AdsFB_RewardVideoController::instance, "AdsFB_RewardVideoController");
}
inline AdsFB_BannerController& fbBanner() {
    return liveAdapter(AdsFB_BannerController::instance, "AdsFB_BannerController");
}
inline AdsUnityAdsController& unityAds() {
    return liveAdapter(AdsUnityAdsController::instance, "AdsUnityAdsController");
}
inline UnityBanner& unityBanner() {
    return liveAdapter(UnityBanner::BannerAds_ins, "UnityBanner");
}

// Restarts an Audience Network retry chain from its first step, then loads.
inline void restartChain(AdsFBInterstitialController& fb) {
    fb.check1 = false;
    fb.check2 = false;
    fb.loadinterstitial();
}
inline void restartChain(AdsFB_RewardVideoController& fb) {
    fb.check1 = false;
    fb.check2 = false;
    fb.loadrewardedvideo();
}

}  // namespace mediation
