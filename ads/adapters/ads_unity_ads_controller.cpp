/*
 * Takes full-screen ads from request to result. Start-up makes the component the shared instance
 * and initialises the network; each show request then starts a routine that polls its placement
 * and, once it is ready, calls showContent. Both ad kinds share that one path and differ only in
 * placement, polling interval and result handler. The kit's finish callback leads back into the
 * handler, and a finished rewarded video is the one result passed on to the mediation controller.
 */
#include "ads/adapters/ads_unity_ads_controller.h"

#include <memory>

#include "ads/adapters/adapter_support.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "startup/config/ad_ids.h"

using fw::adapters::callController;
using fw::adapters::guarded;
using fw::unityads::Monetization;
using fw::unityads::ShowResult;
using KzvAdSdk::AdIDs;

// The names HandleInterstitialResult and HandleRewardResult are bound to the int versions, so a
// caller by name passes a number, not a ShowResult.
FW_REGISTER(AdsUnityAdsController, "AdsUnityAdsController") {
    r.op("is_unityadready", &AdsUnityAdsController::is_unityadready);
    r.op("is_unityrewardvideo_Available", &AdsUnityAdsController::is_unityrewardvideo_Available);
    r.op("show_interestAd", &AdsUnityAdsController::show_interestAd);
    r.op("ShowRewardedAd", &AdsUnityAdsController::ShowRewardedAd);
    r.routine("ShowAdWhenReady", &AdsUnityAdsController::ShowAdWhenReady);
    r.routine("WaitForAd", &AdsUnityAdsController::WaitForAd);
    r.op("HandleInterstitialResult", &AdsUnityAdsController::HandleInterstitialResultValue);
    r.op("HandleRewardResult", &AdsUnityAdsController::HandleRewardResultValue);
    r.staticField("instance", &AdsUnityAdsController::instance);
}

namespace {

// Shows the placement's content when it is a showable ad; otherwise nothing.
void showContent(AdsUnityAdsController& self, const char* placement,
                 void (AdsUnityAdsController::*finish)(ShowResult)) {
    // The placement may have no content, or content of another kind. The isShowAd test is also
    // what makes the static_cast below valid, so it has to stay ahead of it.
    auto content = Monetization::getPlacementContent(placement);
    if (!content || !content->isShowAd()) return;
    fw::Ref<AdsUnityAdsController> ref(&self);
    fw::unityads::ShowAdCallbacks callbacks;
    // Captures a Ref, not a bare pointer, because the result arrives later: if the component is
    // gone by then, the Ref reads empty and the result is dropped.
    callbacks.finishCallback = [ref, finish](ShowResult result) {
        if (ref) (ref.get()->*finish)(result);
    };
    callbacks.owner = fw::Ref<fw::Component>(&self);
    static_cast<fw::unityads::ShowAdPlacementContent&>(*content).show(std::move(callbacks));
}

}  // namespace

AdsUnityAdsController* AdsUnityAdsController::live() {
    return fw::adapters::liveInstance<AdsUnityAdsController>(instance);
}

void AdsUnityAdsController::onCreate() {
    instance = this;
    // Keeps the whole game object, so the components beside this one survive the scene change too.
    world().dontDestroyOnLoad(gameObject());
}

void AdsUnityAdsController::onStart() {
    guarded(*this, [&] {
        // On an unsupported device the network stays uninitialised and nothing is logged.
        if (!Monetization::isSupported()) return;
        world().log().info("******************initialize*********************");
        Monetization::initialize(fw::adapters::unitId(AdIDs::UnityAdID), false);
    });
}

bool AdsUnityAdsController::is_unityadready() {
    return guarded(*this, false, [] { return Monetization::isReady(kVideoPlacement); });
}

bool AdsUnityAdsController::is_unityrewardvideo_Available() {
    return guarded(*this, false, [] { return Monetization::isReady(kRewardedPlacement); });
}

void AdsUnityAdsController::show_interestAd() {
    guarded(*this, [&] {
        world().log().info("show unity interestitial");
        startRoutine(ShowAdWhenReady(), "ShowAdWhenReady");
    });
}

void AdsUnityAdsController::ShowRewardedAd() {
    guarded(*this, [&] { startRoutine(WaitForAd(), "WaitForAd"); });
}

// The first check comes before any wait, so a ready placement is shown without delay. If it
// becomes ready 0.6 s in, the checks at 0, 0.25 and 0.5 s fail and the one at about 0.75 s shows
// it. The wait stays outside guarded because co_await cannot suspend this routine from inside a
// plain lambda.
fw::Routine AdsUnityAdsController::ShowAdWhenReady() {
    while (!is_unityadready()) co_await fw::wait::seconds(0.25);
    guarded(*this, [&] {
        showContent(*this, kVideoPlacement, &AdsUnityAdsController::HandleInterstitialResult);
    });
}

fw::Routine AdsUnityAdsController::WaitForAd() {
    while (!is_unityrewardvideo_Available()) co_await fw::wait::frame();
    guarded(*this, [&] {
        showContent(*this, kRewardedPlacement, &AdsUnityAdsController::HandleRewardResult);
    });
}

void AdsUnityAdsController::HandleInterstitialResult(ShowResult result) {
    fw::Log& log = world().log();
    log.info("HandleInterstitialResult");
    switch (result) {
        case ShowResult::Finished:
            log.info("The unity ad was successfully shown.");
            break;
        case ShowResult::Skipped:
            log.info("The unity ad was skipped before reaching the end.");
            break;
        case ShowResult::Failed:
            log.info("The unity ad failed to be shown.");
            break;
    }
}

// The reward hangs on the Finished case alone; moving the give_Reward call out of it would also
// pay for skipped and failed videos.
void AdsUnityAdsController::HandleRewardResult(ShowResult result) {
    guarded(*this, [&] {
        fw::Log& log = world().log();
        log.info("HandleRewardResult");
        switch (result) {
            case ShowResult::Finished:
                log.info("The unity reward ad was successfully shown.");
                callController("give_Reward");
                break;
            case ShowResult::Skipped:
                log.info("The unity reward ad was skipped before reaching the end.");
                break;
            case ShowResult::Failed:
                log.info("The unity reward ad failed to be shown.");
                break;
        }
    });
}

// The range test comes before the cast, so -1 or 3 is ignored, while 1 becomes Skipped.
void AdsUnityAdsController::HandleInterstitialResultValue(int result) {
    if (result >= 0 && result <= 2) HandleInterstitialResult(static_cast<ShowResult>(result));
}

// Here 2 becomes Finished and takes the same paying path as a real result; numbers outside 0 to 2
// do nothing.
void AdsUnityAdsController::HandleRewardResultValue(int result) {
    if (result >= 0 && result <= 2) HandleRewardResult(static_cast<ShowResult>(result));
}
