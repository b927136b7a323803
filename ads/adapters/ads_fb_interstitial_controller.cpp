/*
 * Keeps an interstitial loading, shows it on request and then starts the next load. check1 and
 * check2 hold the place in the retry chain: loadinterstitial reads them to pick an identifier, a
 * failure advances them and loads again, and a success or a new request clears them. isLoaded
 * follows the kit's answers and is cleared by a show. Two operations differ by letter case alone:
 * LoadInterstitial restarts the chain, while loadinterstitial continues at the current step.
 */
#include "ads/adapters/ads_fb_interstitial_controller.h"

#include "ads/adapters/adapter_support.h"
#include "ads/adapters/fb_retry_chain.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "startup/config/ad_ids.h"

using fw::adapters::guarded;
using KzvAdSdk::AdIDs;

FW_REGISTER(AdsFBInterstitialController, "AdsFBInterstitialController") {
    r.field("isLoaded", &AdsFBInterstitialController::isLoaded);
    r.field("check1", &AdsFBInterstitialController::check1);
    r.field("check2", &AdsFBInterstitialController::check2);
    r.field("fb_idSelector", &AdsFBInterstitialController::fb_idSelector);
    r.field("interID", &AdsFBInterstitialController::interID);
    r.op("LoadInterstitial", &AdsFBInterstitialController::LoadInterstitial);
    r.op("loadinterstitial", &AdsFBInterstitialController::loadinterstitial);
    r.op("ShowInterstitial", &AdsFBInterstitialController::ShowInterstitial);
    r.op("InterstitialAdDidLoad", &AdsFBInterstitialController::InterstitialAdDidLoad);
    r.op("InterstitialAdDidFailWithError",
         &AdsFBInterstitialController::InterstitialAdDidFailWithError);
    r.op("InterstitialAdWillLogImpression",
         &AdsFBInterstitialController::InterstitialAdWillLogImpression);
    r.op("InterstitialAdDidClick", &AdsFBInterstitialController::InterstitialAdDidClick);
    r.op("InterstitialAdActivityDestroyed",
         &AdsFBInterstitialController::InterstitialAdActivityDestroyed);
    r.staticField("instance", &AdsFBInterstitialController::instance);
}

namespace {

// Gives the addresses of one set's three identifiers in chain order: custom, plain, all. Selector
// 1 with both checks clear thus leads to FBInterExit_CustomID, and a selector of 7 falls through
// to the normal set.
fw::adapters::FbIdRow rowFor(int selector) {
    switch (selector) {
        case 1:
            return {&AdIDs::FBInterExit_CustomID, &AdIDs::FBInterExitID, &AdIDs::FBInterExit_AllID};
        case 2:
            return {&AdIDs::FBInterPanel_CustomID, &AdIDs::FBInterPanelID,
                    &AdIDs::FBInterPanel_AllID};
        default:
            return {&AdIDs::FBInter_CustomID, &AdIDs::FBInterID, &AdIDs::FBInter_AllID};
    }
}

}  // namespace

AdsFBInterstitialController* AdsFBInterstitialController::live() {
    return fw::adapters::liveInstance<AdsFBInterstitialController>(instance);
}

void AdsFBInterstitialController::onCreate() {
    instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void AdsFBInterstitialController::onStart() {
    isLoaded = false;
    check1 = false;
    check2 = false;
    loadinterstitial();
}

void AdsFBInterstitialController::onDestroy() {
    // The pointer is empty if no ad was ever created, hence the test.
    if (interstitialAd) interstitialAd->dispose();
    interstitialAd.reset();
    world().log().info("InterstitialAdTest was destroyed!");
}

void AdsFBInterstitialController::LoadInterstitial() {
    guarded(*this, [&] {
        check1 = false;
        check2 = false;
        // This call has its own guard, so a failure in it is logged once there and does not reach
        // the outer one.
        loadinterstitial();
    });
}

void AdsFBInterstitialController::loadinterstitial() {
    guarded(*this, [&] {
        // The old ad goes before its replacement is created, so this component never holds two.
        if (interstitialAd) {
            world().log().info("DISPOSE");
            interstitialAd->dispose();
        }
        // Selector 2 with check1 set and check2 clear picks FBInterPanelID. The result is kept in
        // a field so that the failure log can name the identifier that was tried.
        interID =
            fw::adapters::unitId(fw::adapters::chainStep(rowFor(fb_idSelector), check1, check2));
        interstitialAd = fw::audience::InterstitialAd::create(interID);
        interstitialAd->bind(fw::Ref<fw::Component>(this));
        fw::Ref<AdsFBInterstitialController> self(this);
        interstitialAd->interstitialAdDidLoad = [self] {
            if (self) self->InterstitialAdDidLoad();
        };
        interstitialAd->interstitialAdDidFailWithError = [self](const std::string& error) {
            if (self) self->InterstitialAdDidFailWithError(error);
        };
        interstitialAd->interstitialAdWillLogImpression = [self] {
            if (self) self->InterstitialAdWillLogImpression();
        };
        interstitialAd->interstitialAdDidClick = [self] {
            if (self) self->InterstitialAdDidClick();
        };
        interstitialAd->interstitialAdActivityDestroyed = [self] {
            if (self) self->InterstitialAdActivityDestroyed();
        };
        interstitialAd->loadAd();
    });
}

void AdsFBInterstitialController::ShowInterstitial() {
    guarded(*this, [&] {
        if (isLoaded) {
            world().log().info("show fb interestitial");
            // Cleared before the show, so a throw from need or show does not leave isLoaded
            // announcing this ad.
            isLoaded = false;
            check1 = false;
            check2 = false;
            fw::adapters::need(interstitialAd).show();
        }
        // Reached without a loaded ad too: a load still under way is then disposed and begun again
        // at the custom identifier.
        check1 = false;
        check2 = false;
        loadinterstitial();
    });
}

void AdsFBInterstitialController::InterstitialAdDidLoad() {
    world().log().info("Interstitial ad loaded.");
    isLoaded = true;
    // Rewinds the chain, so the next loadinterstitial begins with the custom identifier and not
    // with the one that succeeded.
    check1 = false;
    check2 = false;
}

void AdsFBInterstitialController::InterstitialAdDidFailWithError(const std::string& error) {
    isLoaded = false;
    // Logged before the retry, because loadinterstitial overwrites interID.
    world().log().info("Interstitial ad failed to load with error:-" + interID + "-:" + error);
    // A failed custom load leads to the plain identifier and a failed plain load to the last one.
    // When advanceChain returns false nothing is loading any more, and the adapter waits for the
    // next load or show call.
    if (fw::adapters::advanceChain(check1, check2)) loadinterstitial();
}

void AdsFBInterstitialController::InterstitialAdWillLogImpression() {
    world().log().info("Interstitial ad logged impression.");
}

void AdsFBInterstitialController::InterstitialAdDidClick() {
    world().log().info("Interstitial ad clicked.");
}

void AdsFBInterstitialController::InterstitialAdActivityDestroyed() {
    world().log().info("Interstitial activity destroyed without being closed first.");
    world().log().info("Game should resume.");
}
