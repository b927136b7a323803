/*
 * Runs the AdMob interstitial, the rewarded video and three banner views: normal, smart and big.
 * Each goes from a request through the kit's load answer to a show. The ad objects are static,
 * while the check flags belong to the component: the kit's events set them, and later requests and
 * shows read them. A request made while its flag is set loads nothing new: the banner requests
 * show the loaded banner, the other two return. With QuorvaneAds::AdmobFill off, every request
 * returns at once.
 */
#include "ads/adapters/ads_manager_main_menu.h"

#include "ads/adapters/adapter_support.h"
#include "ads/adapters/ads_utils.h"
#include "ads/adapters/native_panel_link.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "startup/config/quorvane_ads.h"

using fw::adapters::callController;
using fw::adapters::controller;
using fw::adapters::guarded;
using fw::adapters::need;
using fw::adapters::unitId;
using KzvAdSdk::AdIDs;
using KzvAdSdk::QuorvaneAds;
namespace admob = fw::admob;

namespace {

// The process's AdMob objects: each is taken off screen for good before it is dropped, so no
// event of an earlier run reaches the next one.
void releaseAdObjects() {
    // Loops over the addresses of the three pointers, so that reset empties the static members
    // themselves and not copies of them.
    for (auto* view : {&AdsManagerMainMenu::bannerView, &AdsManagerMainMenu::nml_bannerView,
                       &AdsManagerMainMenu::big_bannerView}) {
        if (*view) (*view)->destroy();
        view->reset();
    }
    if (AdsManagerMainMenu::InterstitialView) AdsManagerMainMenu::InterstitialView->destroy();
    AdsManagerMainMenu::InterstitialView.reset();
    // Not destroyed like the others: this is the kit's one video object for the whole application,
    // so just the reference to it is given up.
    AdsManagerMainMenu::rewardBasedVideo.reset();
}

}  // namespace

FW_REGISTER(AdsManagerMainMenu, "AdsManagerMainMenu") {
    r.field("checksmartbanner", &AdsManagerMainMenu::checksmartbanner);
    r.field("checknormalbanner", &AdsManagerMainMenu::checknormalbanner);
    r.field("checkbigbanner", &AdsManagerMainMenu::checkbigbanner);
    r.field("is_admobban_show", &AdsManagerMainMenu::is_admobban_show);
    r.field("check_interestitialAdmob", &AdsManagerMainMenu::check_interestitialAdmob);
    r.field("check_VideoAdmob", &AdsManagerMainMenu::check_VideoAdmob);
    r.field("check1", &AdsManagerMainMenu::check1);
    r.field("check2", &AdsManagerMainMenu::check2);
    r.op("request_interestitial", &AdsManagerMainMenu::request_interestitial);
    r.op("load_interestitial", &AdsManagerMainMenu::load_interestitial);
    r.op("show_interestitial", &AdsManagerMainMenu::show_interestitial);
    r.op("request_rewardvideo", &AdsManagerMainMenu::request_rewardvideo);
    r.op("showrewardvideo", &AdsManagerMainMenu::showrewardvideo);
    r.op("getisrewardvideoavailable", &AdsManagerMainMenu::getisrewardvideoavailable);
    r.op("request_normal_banner", &AdsManagerMainMenu::request_normal_banner);
    r.op("show_normal_banner", &AdsManagerMainMenu::show_normal_banner);
    r.op("hide_normal_banner", &AdsManagerMainMenu::hide_normal_banner);
    r.op("request_smart_banner", &AdsManagerMainMenu::request_smart_banner);
    r.op("showsmartbanner", &AdsManagerMainMenu::showsmartbanner);
    r.op("hidebanner", &AdsManagerMainMenu::hidebanner);
    r.op("request_Big_banner", &AdsManagerMainMenu::request_Big_banner);
    r.op("show_Big_banner", &AdsManagerMainMenu::show_Big_banner);
    r.op("hide_Big_banner", &AdsManagerMainMenu::hide_Big_banner);
    r.op("HandleInterstitialLoaded", &AdsManagerMainMenu::HandleInterstitialLoaded);
    r.op("HandleInterstitialFailedToLoad", &AdsManagerMainMenu::HandleInterstitialFailedToLoad);
    r.op("HandleInterstitialOpening", &AdsManagerMainMenu::HandleInterstitialOpening);
    r.op("HandleInterstitialClosed", &AdsManagerMainMenu::HandleInterstitialClosed);
    r.op("HandleInterstitialLeftApplication",
         &AdsManagerMainMenu::HandleInterstitialLeftApplication);
    r.op("HandleRewardBasedVideoLoaded", &AdsManagerMainMenu::HandleRewardBasedVideoLoaded);
    r.op("HandleRewardBasedVideoFailedToLoad",
         &AdsManagerMainMenu::HandleRewardBasedVideoFailedToLoad);
    r.op("HandleRewardBasedVideoOpened", &AdsManagerMainMenu::HandleRewardBasedVideoOpened);
    r.op("HandleRewardBasedVideoRewarded", &AdsManagerMainMenu::HandleRewardBasedVideoRewarded);
    r.op("HandleNormalBannerLoaded", &AdsManagerMainMenu::HandleNormalBannerLoaded);
    r.op("HandleNormalBannerFailedToLoad", &AdsManagerMainMenu::HandleNormalBannerFailedToLoad);
    r.op("HandleSmartBannerLoaded", &AdsManagerMainMenu::HandleSmartBannerLoaded);
    r.op("HandleSmartBannerFailedToLoad", &AdsManagerMainMenu::HandleSmartBannerFailedToLoad);
    r.op("HandleBannerClosed", &AdsManagerMainMenu::HandleBannerClosed);
    r.op("HandleBannerLeftApplication", &AdsManagerMainMenu::HandleBannerLeftApplication);
    r.op("HandleBigBannerLoaded", &AdsManagerMainMenu::HandleBigBannerLoaded);
    r.op("HandleBigBannerFailedToLoad", &AdsManagerMainMenu::HandleBigBannerFailedToLoad);
    r.op("HandleBigBannerClosed", &AdsManagerMainMenu::HandleBigBannerClosed);
    r.op("HandleBigBannerLeftApplication", &AdsManagerMainMenu::HandleBigBannerLeftApplication);
    r.staticField("instance", &AdsManagerMainMenu::instance);
    r.staticField("IsBigBannerShowing", &AdsManagerMainMenu::IsBigBannerShowing);
    // Lists the static ad objects together with the function that empties them. They outlive the
    // component, so a new static ad object has to be added both to this list and to
    // releaseAdObjects.
    r.classStateReset(
        {"bannerView", "nml_bannerView", "big_bannerView", "InterstitialView", "rewardBasedVideo"},
        &releaseAdObjects);
}

namespace {

// Read when a banner view is created, so a changed position setting applies from the next view
// that is made. Any value other than TOP means the bottom edge.
admob::AdPosition edge() {
    return AdsUtils::bannerPosition() == AdsUtils::BannerPosition::TOP ? admob::AdPosition::Top
                                                                       : admob::AdPosition::Bottom;
}

// Both choices lie at the top of the screen; any value other than RIGHT means the left corner.
admob::AdPosition corner() {
    return AdsUtils::bigBannerPosition() == AdsUtils::BIGBannerPosition::RIGHT
               ? admob::AdPosition::TopRight
               : admob::AdPosition::TopLeft;
}

admob::AdRequest emptyRequest() {
    return admob::AdRequest::Builder().build();
}

}  // namespace

AdsManagerMainMenu* AdsManagerMainMenu::live() {
    return fw::adapters::liveInstance<AdsManagerMainMenu>(instance);
}

// --- lifecycle ---

void AdsManagerMainMenu::onCreate() {
    instance = this;
    world().dontDestroyOnLoad(gameObject());
}

void AdsManagerMainMenu::onStart() {
    // Cleared before the requests, because request_rewardvideo and load_interestitial return early
    // while their flag is set. The smart and big banners are not requested here and wait for a
    // caller.
    is_admobban_show = false;
    check_interestitialAdmob = false;
    check_VideoAdmob = false;
    request_rewardvideo();
    request_interestitial();
    request_normal_banner();
}

// --- interstitial ---

void AdsManagerMainMenu::request_interestitial() {
    guarded(*this, [&] {
        if (!QuorvaneAds::AdmobFill) return;
        // Both checks set select AdmobInterID, the last step of the chain, so a failure of this
        // load is not retried. The other two identifiers come into play when load_interestitial
        // runs with a check clear.
        check1 = true;
        check2 = true;
        load_interestitial();
    });
}

void AdsManagerMainMenu::load_interestitial() {
    guarded(*this, [&] {
        // A set flag means an interstitial is waiting to be shown. Returning here, before the
        // destroy below, keeps it.
        if (!QuorvaneAds::AdmobFill || check_interestitialAdmob) return;
        if (InterstitialView) InterstitialView->destroy();
        // The order of the tests decides the step: both checks set give AdmobInterID, check1 alone
        // gives AdmobInter_HighID, and a clear check1 gives AdmobInter_CustomID whatever check2
        // holds.
        const auto& id = check1 && check2 ? AdIDs::AdmobInterID
                         : check1         ? AdIDs::AdmobInter_HighID
                                          : AdIDs::AdmobInter_CustomID;
        fw::Ref<AdsManagerMainMenu> self(this);
        InterstitialView = admob::InterstitialAd::create(unitId(id), fw::Ref<fw::Component>(this));
        // Leaving the application is not subscribed for interstitials: only these four are.
        InterstitialView->onAdClosed = [self] {
            if (self) self->HandleInterstitialClosed();
        };
        InterstitialView->onAdFailedToLoad = [self](const std::string& message) {
            if (self) self->HandleInterstitialFailedToLoad(message);
        };
        InterstitialView->onAdLoaded = [self] {
            if (self) self->HandleInterstitialLoaded();
        };
        InterstitialView->onAdOpening = [self] {
            if (self) self->HandleInterstitialOpening();
        };
        // Loading starts after the handlers are set, so that even a quick answer finds them.
        InterstitialView->loadAd(emptyRequest());
    });
}

void AdsManagerMainMenu::show_interestitial() {
    guarded(*this, [&] {
        world().log().info("show Admob interestitial");
        // Asks the ad object itself and not check_interestitialAdmob. When nothing is ready the
        // call ends here, without starting a load.
        if (!InterstitialView || !InterstitialView->isLoaded()) return;
        InterstitialView->show();
        // Must come before the request: load_interestitial returns at its first test while this
        // flag is set.
        check_interestitialAdmob = false;
        request_interestitial();
    });
}

void AdsManagerMainMenu::HandleInterstitialLoaded() {
    // From now until the ad is opened or shown, further requests leave it in place.
    check_interestitialAdmob = true;
    world().log().info("Interstitial_HandleAdLoaded event received.");
}

void AdsManagerMainMenu::HandleInterstitialFailedToLoad(const std::string& /*message*/) {
    // Cleared first, or the retry below would return at once. Starting with both checks clear, the
    // first failure sets check1 and loads AdmobInter_HighID, the second sets check2 and loads
    // AdmobInterID, and the third finds both set and stops.
    check_interestitialAdmob = false;
    if (!check1) {
        check1 = true;
        load_interestitial();
    } else if (!check2) {
        check2 = true;
        load_interestitial();
    }
}

void AdsManagerMainMenu::HandleInterstitialOpening() {
    check_interestitialAdmob = false;
    world().log().info("Interestital_HandleAdClosing event received");
}

void AdsManagerMainMenu::HandleInterstitialClosed() {
    world().log().info("Interstitial_HandleAdClosed event received");
}

void AdsManagerMainMenu::HandleInterstitialLeftApplication() {
    world().log().info("Interstitial_HandleAdLeftApplication event received");
}

// --- rewarded video ---

void AdsManagerMainMenu::request_rewardvideo() {
    guarded(*this, [&] {
        if (!QuorvaneAds::AdmobFill || check_VideoAdmob) return;
        rewardBasedVideo = admob::RewardBasedVideoAd::instance();
        admob::RewardBasedVideoAd& video = need(rewardBasedVideo);
        // The object is shared by the whole application: its handlers are set once for it, so
        // repeated requests never make one kit event reach a handler twice.
        if (subscribedVideo_.lock() != rewardBasedVideo) {
            fw::Ref<AdsManagerMainMenu> self(this);
            video.bind(fw::Ref<fw::Component>(this));
            video.onAdLoaded = [self] {
                if (self) self->HandleRewardBasedVideoLoaded();
            };
            video.onAdFailedToLoad = [self](const std::string& message) {
                if (self) self->HandleRewardBasedVideoFailedToLoad(message);
            };
            video.onAdOpening = [self] {
                if (self) self->HandleRewardBasedVideoOpened();
            };
            // The kit's reward details are dropped here, since give_Reward is called by name with
            // no arguments.
            video.onAdRewarded = [self](const admob::Reward&) {
                if (self) self->HandleRewardBasedVideoRewarded();
            };
            subscribedVideo_ = rewardBasedVideo;
        }
        // The identifier goes with each load and not with the creation of the object, because the
        // object is shared. This line runs on repeated requests too, when the handlers are already
        // set.
        video.loadAd(emptyRequest(), unitId(AdIDs::AdmobVideoID));
    });
}

void AdsManagerMainMenu::showrewardvideo() {
    guarded(*this, [&] {
        if (!QuorvaneAds::AdmobFill) return;
        admob::RewardBasedVideoAd& video = need(rewardBasedVideo);
        // With no video ready, nothing is shown and no load begins; that takes a call of
        // request_rewardvideo.
        if (!video.isLoaded()) return;
        video.show();
        // Lets the next request_rewardvideo pass its first test. None is made from here.
        check_VideoAdmob = false;
    });
}

bool AdsManagerMainMenu::getisrewardvideoavailable() {
    // Before the first request there is no video object: need throws, the guard logs its error,
    // and the answer is false.
    return guarded(*this, false, [&] { return need(rewardBasedVideo).isLoaded(); });
}

void AdsManagerMainMenu::HandleRewardBasedVideoLoaded() {
    world().log().info("onvideo load");
    check_VideoAdmob = true;
}

void AdsManagerMainMenu::HandleRewardBasedVideoFailedToLoad(const std::string& /*message*/) {
    world().log().info("onvideo failedtoload");
    check_VideoAdmob = false;
}

void AdsManagerMainMenu::HandleRewardBasedVideoOpened() {
    world().log().info("onvideo adopened");
}

void AdsManagerMainMenu::HandleRewardBasedVideoRewarded() {
    guarded(*this, [&] {
        world().log().info("onvideo give reward");
        // Throws if the controller or the operation is missing, which this guard turns into a
        // logged error.
        callController("give_Reward");
    });
}

// --- banners ---

void AdsManagerMainMenu::subscribe(admob::BannerView& view, void (AdsManagerMainMenu::*loaded)(),
                                   void (AdsManagerMainMenu::*failed)(const std::string&),
                                   void (AdsManagerMainMenu::*closed)(),
                                   void (AdsManagerMainMenu::*leftApplication)()) {
    // The member pointers let the banner views share this wiring while each request names its own
    // handlers. The call goes through self.get() because ->* needs the plain pointer, and self is
    // tested first in case the component is gone.
    fw::Ref<AdsManagerMainMenu> self(this);
    view.onAdLoaded = [self, loaded] {
        if (self) (self.get()->*loaded)();
    };
    view.onAdFailedToLoad = [self, failed](const std::string& message) {
        if (self) (self.get()->*failed)(message);
    };
    view.onAdClosed = [self, closed] {
        if (self) (self.get()->*closed)();
    };
    view.onAdLeavingApplication = [self, leftApplication] {
        if (self) (self.get()->*leftApplication)();
    };
}

void AdsManagerMainMenu::request_normal_banner() {
    guarded(*this, [&] {
        if (!QuorvaneAds::AdmobFill) return;
        // A banner that has already loaded is shown again instead of being replaced, so repeated
        // requests cost one load.
        if (checknormalbanner) {
            show_normal_banner();
            return;
        }
        world().log().info("request to normal banner");
        // Takes away a view whose load failed or is still pending. Otherwise, dropping the pointer
        // would leave that view behind without an owner to hide it.
        if (nml_bannerView) nml_bannerView->destroy();
        nml_bannerView =
            admob::BannerView::create(unitId(AdIDs::AdmobNormalBannerID), admob::AdSize::Banner,
                                      edge(), fw::Ref<fw::Component>(this));
        subscribe(*nml_bannerView, &AdsManagerMainMenu::HandleNormalBannerLoaded,
                  &AdsManagerMainMenu::HandleNormalBannerFailedToLoad,
                  &AdsManagerMainMenu::HandleBannerClosed,
                  &AdsManagerMainMenu::HandleBannerLeftApplication);
        nml_bannerView->loadAd(emptyRequest());
    });
}

void AdsManagerMainMenu::show_normal_banner() {
    guarded(*this, [&] {
        if (!QuorvaneAds::AdmobFill || !checknormalbanner) return;
        // Set after the loaded test, so a show that comes too early leaves no trace and has to be
        // repeated after the load.
        is_admobban_show = true;
        need(nml_bannerView).show();
    });
}

void AdsManagerMainMenu::hide_normal_banner() {
    guarded(*this, [&] {
        if (!QuorvaneAds::AdmobFill) return;
        // Cleared even when there is no view, so a banner that loads later stays hidden until it
        // is asked for.
        is_admobban_show = false;
        if (nml_bannerView) nml_bannerView->hide();
    });
}

void AdsManagerMainMenu::HandleNormalBannerLoaded() {
    guarded(*this, [&] {
        if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
            rewardBasedVideo->show();
            check_VideoAdmob = false;
        }
        // This flag and the controller's is_admobbaner change together, here and on failure, so
        // that both sides agree on whether a banner is loaded.
        checknormalbanner = true;
        controller().is_admobbaner = true;
        // An AdMob banner comes on screen by itself once loaded, so it is hidden unless a show
        // came earlier. At startup is_admobban_show is false: the banner loads, is hidden here,
        // and appears with the first show_normal_banner.
        if (!is_admobban_show) hide_normal_banner();
        world().log().info("HandleAdLoaded event received.");
    });
}

void AdsManagerMainMenu::HandleNormalBannerFailedToLoad(const std::string& message) {
    guarded(*this, [&] {
        checknormalbanner = false;
        controller().is_admobbaner = false;
        // Called for its flag as well: clearing is_admobban_show keeps the next loaded banner
        // hidden until a new show.
        hide_normal_banner();
        world().log().info("HandleFailedToReceiveAd event received with message: " + message);
    });
}

void AdsManagerMainMenu::request_smart_banner() {
    guarded(*this, [&] {
        if (!QuorvaneAds::AdmobFill) return;
        // Works as for the normal banner: a loaded view is shown, and a new one is created just
        // while the flag is clear.
        if (checksmartbanner) {
            showsmartbanner();
            return;
        }
        world().log().info("request to smart banner");
        if (bannerView) bannerView->destroy();
        bannerView =
            admob::BannerView::create(unitId(AdIDs::AdmobBannerID), admob::AdSize::SmartBanner,
                                      edge(), fw::Ref<fw::Component>(this));
        subscribe(*bannerView, &AdsManagerMainMenu::HandleSmartBannerLoaded,
                  &AdsManagerMainMenu::HandleSmartBannerFailedToLoad,
                  &AdsManagerMainMenu::HandleBannerClosed,
                  &AdsManagerMainMenu::HandleBannerLeftApplication);
        bannerView->loadAd(emptyRequest());
    });
}

void AdsManagerMainMenu::showsmartbanner() {
    guarded(*this, [&] {
        if (!QuorvaneAds::AdmobFill || !checksmartbanner) return;
        need(bannerView).show();
    });
}

void AdsManagerMainMenu::hidebanner() {
    guarded(*this, [&] {
        if (!QuorvaneAds::AdmobFill) return;
        // Affects the smart banner alone. The view stays loaded and checksmartbanner stays set, so
        // showsmartbanner brings it back without a new request.
        if (bannerView) bannerView->hide();
    });
}

void AdsManagerMainMenu::HandleSmartBannerLoaded() {
    // Unlike the normal banner, this one is not hidden on loading, so it appears as soon as it
    // arrives, and the controller's flag is not touched.
    checksmartbanner = true;
    world().log().info("HandleAdLoaded event received.");
}

void AdsManagerMainMenu::HandleSmartBannerFailedToLoad(const std::string& message) {
    world().log().info("HandleFailedToReceiveAd event received with message: " + message);
}

// Serves the normal and the smart view alike, so the log does not tell them apart. In AdMob,
// closed means the user has come back from the page a click opened; the banner itself remains, so
// no flag changes.
void AdsManagerMainMenu::HandleBannerClosed() {
    world().log().info("HandleAdClosed event received");
}

void AdsManagerMainMenu::HandleBannerLeftApplication() {
    world().log().info("HandleAdLeftApplication event received");
}

void AdsManagerMainMenu::request_Big_banner(std::string bannerKey) {
    guarded(*this, [&] {
        if (!QuorvaneAds::AdmobFill) return;
        // bannerKey matters just when a new view is made. While a big banner is loaded, that one
        // is shown, whatever key is passed.
        if (checkbigbanner) {
            show_Big_banner();
            return;
        }
        world().log().info("request to big banner");
        if (big_bannerView) big_bannerView->destroy();
        big_bannerView = admob::BannerView::create(bannerKey, admob::AdSize::MediumRectangle,
                                                   corner(), fw::Ref<fw::Component>(this));
        subscribe(*big_bannerView, &AdsManagerMainMenu::HandleBigBannerLoaded,
                  &AdsManagerMainMenu::HandleBigBannerFailedToLoad,
                  &AdsManagerMainMenu::HandleBigBannerClosed,
                  &AdsManagerMainMenu::HandleBigBannerLeftApplication);
        big_bannerView->loadAd(emptyRequest());
    });
}

void AdsManagerMainMenu::show_Big_banner() {
    guarded(*this, [&] {
        IsBigBannerShowing = true;
        if (!checkbigbanner) return;
        // The controller's banner is hidden before the big one appears. If this call throws, the
        // big banner is not shown.
        callController("hide_Banner");
        need(big_bannerView).show();
    });
}

void AdsManagerMainMenu::hide_Big_banner() {
    guarded(*this, [&] {
        world().log().info("hide big banner");
        // The view is kept and checkbigbanner stays set, so a later request or show brings it back
        // without loading.
        if (big_bannerView) big_bannerView->hide();
    });
}

void AdsManagerMainMenu::HandleBigBannerLoaded() {
    guarded(*this, [&] {
        checkbigbanner = true;
        IsBigBannerShowing = true;
        // No show call is needed, since the loaded view appears by itself; what remains is to have
        // the controller hide its own banner.
        callController("hide_Banner");
        world().log().info("BigHandleAdLoaded event received.");
    });
}

void AdsManagerMainMenu::HandleBigBannerFailedToLoad(const std::string& message) {
    guarded(*this, [&] {
        // Cleared before the failure is passed on, so code reached through NativePanelLink finds
        // no big banner marked as loaded.
        checkbigbanner = false;
        NativePanelLink::bigBannerFailed(*this);
        world().log().info("BigHandleFailedToReceiveAd event received with message: " + message);
    });
}

void AdsManagerMainMenu::HandleBigBannerClosed() {
    world().log().info("BigHandleAdClosed event received");
}

void AdsManagerMainMenu::HandleBigBannerLeftApplication() {
    world().log().info("BigHandleAdLeftApplication event received");
}
