/*
 * Loads a rewarded video, shows it on request and calls the controller's give_Reward when the kit
 * reports completion. A failed load moves along the check1 and check2 chain and tries again.
 * ShowRewardedVideo either shows or loads, never both, so after a show the next video starts
 * loading when a load operation or another show call comes in. Load answers count just for the
 * object now held, while the events of a showing are accepted from a replaced object as well.
 */
#include "ads/adapters/ads_fb_reward_video_controller.h"

#include "ads/adapters/adapter_support.h"
#include "ads/adapters/fb_retry_chain.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "startup/config/ad_ids.h"

using fw::adapters::callController;
using fw::adapters::guarded;
using KzvAdSdk::AdIDs;

FW_REGISTER(AdsFB_RewardVideoController, "AdsFB_RewardVideoController") {
    r.field("isLoaded", &AdsFB_RewardVideoController::isLoaded);
    r.field("check1", &AdsFB_RewardVideoController::check1);
    r.field("check2", &AdsFB_RewardVideoController::check2);
    r.field("interID", &AdsFB_RewardVideoController::interID);
    r.op("LoadRewardedVideo", &AdsFB_RewardVideoController::LoadRewardedVideo);
    r.op("loadrewardedvideo", &AdsFB_RewardVideoController::loadrewardedvideo);
    r.op("ShowRewardedVideo", &AdsFB_RewardVideoController::ShowRewardedVideo);
    r.op("RewardedVideoAdDidLoad", &AdsFB_RewardVideoController::RewardedVideoAdDidLoad);
    r.op("RewardedVideoAdDidFailWithError",
         &AdsFB_RewardVideoController::RewardedVideoAdDidFailWithError);
    r.op("RewardedVideoAdWillLogImpression",
         &AdsFB_RewardVideoController::RewardedVideoAdWillLogImpression);
    r.op("RewardedVideoAdDidClick", &AdsFB_RewardVideoController::RewardedVideoAdDidClick);
    r.op("RewardedVideoAdComplete", &AdsFB_RewardVideoController::RewardedVideoAdComplete);
    r.op("RewardedVideoAdDidClose", &AdsFB_RewardVideoController::RewardedVideoAdDidClose);
    r.staticField("instance", &AdsFB_RewardVideoController::instance);
}

AdsFB_RewardVideoController* AdsFB_RewardVideoController::live() {
    return fw::adapters::liveInstance<AdsFB_RewardVideoController>(instance);
}

void AdsFB_RewardVideoController::onCreate() {
    instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void AdsFB_RewardVideoController::onStart() {
    isLoaded = false;
    check1 = false;
    check2 = false;
    loadrewardedvideo();
}

void AdsFB_RewardVideoController::onDestroy() {
    if (rewardedVideoAd) rewardedVideoAd->dispose();
    rewardedVideoAd.reset();
}

void AdsFB_RewardVideoController::LoadRewardedVideo() {
    guarded(*this, [&] {
        check1 = false;
        check2 = false;
        // Guarded in its own right, so its failures are logged there and this guard sees none of
        // them.
        loadrewardedvideo();
    });
}

void AdsFB_RewardVideoController::loadrewardedvideo() {
    guarded(*this, [&] {
        // There is one fixed set here, with no selector. With check1 set and check2 clear, the
        // step is FBVideoID.
        const fw::adapters::FbIdRow row{&AdIDs::FBVideoID_Custom, &AdIDs::FBVideoID,
                                        &AdIDs::FBVideoID_All};
        interID = fw::adapters::unitId(fw::adapters::chainStep(row, check1, check2));
        // The earlier object is replaced, not disposed: a video it is showing plays on and its
        // reward and close still arrive. Only its load answers are ignored, since they say
        // nothing about the object now loading.
        rewardedVideoAd = fw::audience::RewardedVideoAd::create(interID);
        auto& ad = *rewardedVideoAd;
        ad.bind(fw::Ref<fw::Component>(this));
        fw::Ref<AdsFB_RewardVideoController> self(this);
        // The handlers are stored inside the ad itself. Capturing the shared pointer would make
        // the ad own itself and never be freed, so they capture a weak one.
        std::weak_ptr<fw::audience::RewardedVideoAd> weak = rewardedVideoAd;
        // Tells whether the event comes from the object now held. If load A is replaced by B, a
        // late failure of A compares A, or null once A is freed, with B and is ignored, so it can
        // neither clear isLoaded nor advance the chain for B. The self test stands first because
        // the comparison dereferences self.
        auto current = [self, weak] { return self && weak.lock() == self->rewardedVideoAd; };
        ad.rewardedVideoAdDidLoad = [self, current] {
            if (current()) self->RewardedVideoAdDidLoad();
        };
        ad.rewardedVideoAdDidFailWithError = [self, current](const std::string& error) {
            if (current()) self->RewardedVideoAdDidFailWithError(error);
        };
        ad.rewardedVideoAdWillLogImpression = [self] {
            if (self) self->RewardedVideoAdWillLogImpression();
        };
        ad.rewardedVideoAdDidClick = [self] {
            if (self) self->RewardedVideoAdDidClick();
        };
        ad.rewardedVideoAdComplete = [self] {
            if (self) self->RewardedVideoAdComplete();
        };
        ad.rewardedVideoAdDidClose = [self] {
            if (self) self->RewardedVideoAdDidClose();
        };
        // Started after all handlers are in place, so no answer is missed.
        ad.loadAd();
    });
}

void AdsFB_RewardVideoController::ShowRewardedVideo() {
    guarded(*this, [&] {
        if (isLoaded) {
            fw::adapters::need(rewardedVideoAd).show();
            // Cleared once show has returned. If need or show throws, the flag stays set and the
            // next call tries the same object again.
            isLoaded = false;
        } else {
            // This call shows nothing. It starts a load from the custom identifier, and the video
            // can be shown by a later call, once RewardedVideoAdDidLoad has set isLoaded.
            check1 = false;
            check2 = false;
            loadrewardedvideo();
        }
    });
}

void AdsFB_RewardVideoController::RewardedVideoAdDidLoad() {
    world().log().info("RewardedVideo ad loaded.");
    // The chain is not rewound here, unlike in the interstitial adapter: a direct
    // loadrewardedvideo repeats the identifier that just worked, while LoadRewardedVideo goes back
    // to the custom one.
    isLoaded = true;
}

void AdsFB_RewardVideoController::RewardedVideoAdDidFailWithError(const std::string& error) {
    world().log().info("RewardedVideo ad failed to load with error: " + error);
    isLoaded = false;
    // After the last identifier has failed, advanceChain returns false and loading stops until
    // another load or show call.
    if (fw::adapters::advanceChain(check1, check2)) loadrewardedvideo();
}

void AdsFB_RewardVideoController::RewardedVideoAdWillLogImpression() {
    world().log().info("RewardedVideo ad logged impression.");
}

void AdsFB_RewardVideoController::RewardedVideoAdDidClick() {
    world().log().info("RewardedVideo ad clicked.");
}

void AdsFB_RewardVideoController::RewardedVideoAdComplete() {
    guarded(*this, [&] {
        // The reward depends on completion and not on closing, so a video closed early, without
        // this event, gives none. If the controller or its operation is missing, the call throws,
        // and the guard's error is logged in place of the line below.
        callController("give_Reward");
        world().log().info("RewardedVideo ad complete");
    });
}

// Closing changes no state and starts no load.
void AdsFB_RewardVideoController::RewardedVideoAdDidClose() {
    world().log().info("RewardedVideo ad Close");
}
