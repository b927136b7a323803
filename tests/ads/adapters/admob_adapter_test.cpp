/*
 * Drives the AdMob component against the sandbox network and checks how it loads, retries, shows,
 * pays rewards and handles failure. The usual path is to choose the sandbox's answers, build the
 * manager, run frames so that the components start and their requests are answered, then call the
 * adapter and read its flags, the log and the screen. The ad objects are class-wide, as are the
 * identifiers and the fill switch. Tests that loop over cases therefore restore that state, set
 * identifiers and switch again, and build a new world for each case.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/adnet/admob.h"
#include "platform/core/class_state.h"
#include "tests/ads/adapters/adapter_fixture.h"

namespace fw::adapters_test {
namespace {

using KzvAdSdk::AdIDs;
using KzvAdSdk::QuorvaneAds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AdmobAdapterTest : public AdapterTest {
  protected:
    // Units of the interstitial objects made while running `seconds`, in order.
    std::vector<std::string> interstitialLoads(double seconds) {
        std::vector<std::string> units;
        std::shared_ptr<admob::InterstitialAd> last;
        auto note = [&] {
            if (AdsManagerMainMenu::InterstitialView != last) {
                last = AdsManagerMainMenu::InterstitialView;
                if (last) units.push_back(last->unit());
            }
        };
        note();
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            world.frame();
            note();
        }
        return units;
    }
};

TEST_F(AdmobAdapterTest, FillOffCreatesNothingAndTheControllerFindsAdmobNeverReady) {
    // Set before the manager exists, so the requests made when the component starts meet the
    // closed switch as well as the explicit ones below.
    QuorvaneAds::AdmobFill = false;
    makeManager();
    world.runFor(1.0);
    admob->request_interestitial();
    admob->request_rewardvideo();
    admob->request_normal_banner();
    admob->request_smart_banner();
    admob->request_Big_banner("AdmobBigBannerID");
    // Time for a load to be answered: had one of the requests slipped through, its object or flag
    // would show up in the checks.
    world.runFor(1.0);
    EXPECT_FALSE(AdsManagerMainMenu::InterstitialView);
    EXPECT_FALSE(AdsManagerMainMenu::rewardBasedVideo);
    EXPECT_FALSE(AdsManagerMainMenu::bannerView);
    EXPECT_FALSE(AdsManagerMainMenu::nml_bannerView);
    EXPECT_FALSE(AdsManagerMainMenu::big_bannerView);
    EXPECT_FALSE(admob->check_interestitialAdmob);
    EXPECT_FALSE(admob->check_VideoAdmob);
    EXPECT_FALSE(ctrl().is_admobbaner);
    // The controller asks the adapter and gets false for both kinds, so it can turn to another
    // network.
    EXPECT_FALSE(ctrl().show_netowrkAdmob());
    EXPECT_FALSE(ctrl().show_netowrk_video_Admob());
    // The big banner's show flag does not look at the switch.
    admob->show_Big_banner();
    EXPECT_TRUE(AdsManagerMainMenu::IsBigBannerShowing);
}

TEST_F(AdmobAdapterTest, InterstitialRetryChainsWalkTheIdentifiers) {
    struct Case {
        const char* label;
        bool startFromRequest;  // request_interestitial, else a load with both flags clear.
        std::set<std::string> filling;
        std::vector<std::string> loads;
        // Expected check_interestitialAdmob once the chain has come to rest.
        bool loaded;
    };
    // The rows separate two entry points. A request tries the plain identifier once, while a load
    // with check1 and check2 clear goes custom, high, plain and stops at the first one that fills.
    const Case cases[] = {
        {"request: plain only, not retried", true, {}, {"AdmobInterID"}, false},
        {"clear flags: custom, high, plain, then stop",
         false,
         {},
         {"AdmobInter_CustomID", "AdmobInter_HighID", "AdmobInterID"},
         false},
        {"clear flags: stops at the first fill",
         false,
         {"AdmobInter_HighID"},
         {"AdmobInter_CustomID", "AdmobInter_HighID"},
         true},
        {"request while one is loaded: nothing", true, {"AdmobInterID"}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fw::restoreClassState();
        setAllIdentifiers();
        QuorvaneAds::AdmobFill = true;
        World w;
        // Nothing fills except the units in `filling`. With {"AdmobInter_HighID"} the custom load
        // fails, the high one succeeds and the plain one is not tried.
        adnet::sandbox(w).setFill(Network::AdMob, "*", false, "nope");
        for (const auto& unit : c.filling) adnet::sandbox(w).setFill(Network::AdMob, unit, true);
        GameObject& o = w.createObject("AdManager");
        o.addComponent<AdsMainManagerController>();
        auto& a = o.addComponent<AdsManagerMainMenu>();
        w.runFor(1.0);  // The start's own request (plain) has failed by now.
        // Drops the object made at start, so the loop below records just the loads this case
        // causes. The loaded flag is left alone: in the last row it is still true, which is why
        // the request makes nothing.
        AdsManagerMainMenu::InterstitialView.reset();
        if (c.startFromRequest) {
            a.request_interestitial();
        } else {
            // Both flags clear puts the chain at its first step, the custom identifier.
            a.check1 = false;
            a.check2 = false;
            a.load_interestitial();
        }
        admob = &a;
        std::vector<std::string> units;
        // Holding the previous object keeps its address taken, so a new ad cannot land on it and
        // be mistaken for the old one.
        std::shared_ptr<admob::InterstitialAd> last;
        for (int i = 0; i < 300; ++i) {
            // Checked before each frame, so a load is recorded if its object is still the current
            // one at the next check. The first check, before a frame has run, catches the load
            // made by the call above.
            if (AdsManagerMainMenu::InterstitialView != last) {
                last = AdsManagerMainMenu::InterstitialView;
                units.push_back(last->unit());
            }
            w.frame();
        }
        EXPECT_EQ(units, c.loads);
        EXPECT_EQ(a.check_interestitialAdmob, c.loaded);
    }
}

TEST_F(AdmobAdapterTest, ShowInterstitialWithNothingLoadedOnlyLogs) {
    net().setFill(Network::AdMob, "*", false);
    makeManager();
    world.runFor(1.0);
    // Kept to compare afterwards: the same pointer means that showing did not start a new load.
    const auto before = AdsManagerMainMenu::InterstitialView;
    const auto from = mark();
    admob->show_interestitial();
    // Exactly one line, so not even a request was logged.
    EXPECT_THAT(linesFrom(from), ElementsAre("show Admob interestitial"));
    EXPECT_EQ(AdsManagerMainMenu::InterstitialView, before) << "nothing requested";
    EXPECT_THAT(fullScreenUnits(), IsEmpty());
}

TEST_F(AdmobAdapterTest, ShownInterstitialRequestsTheNextAndLeavesTheTimeScaleAsFound) {
    // Scale 1 is a running game and 0 a paused one; the ad must hand back whichever it found.
    for (double scale : {1.0, 0.0}) {
        SCOPED_TRACE(scale);
        fw::restoreClassState();
        setAllIdentifiers();
        QuorvaneAds::AdmobFill = true;
        World w;
        // A loading normal banner would show a loaded video (see below); no video here.
        adnet::sandbox(w).setFill(Network::AdMob, "AdmobVideoID", false);
        GameObject& o = w.createObject("AdManager");
        o.addComponent<AdsMainManagerController>();
        auto& a = o.addComponent<AdsManagerMainMenu>();
        w.runFor(1.0);
        ASSERT_TRUE(a.check_interestitialAdmob);
        const auto shown = AdsManagerMainMenu::InterstitialView;
        // Changed after the first ad has loaded, so the scale in force when the ad opens is the
        // one under test.
        w.setTimeScale(scale);
        a.show_interestitial();
        // No frame has run since the call, so showing itself clears the flag and starts the next
        // load.
        EXPECT_FALSE(a.check_interestitialAdmob);
        // `shown` still owns the first ad, so the two pointers are sure to name different objects.
        EXPECT_NE(AdsManagerMainMenu::InterstitialView, shown) << "the next one is loading";
        EXPECT_EQ(AdsManagerMainMenu::InterstitialView->unit(), "AdmobInterID");
        ASSERT_EQ(adnet::sandbox(w).fullScreenOnScreen().size(), 1u);
        // Covers the 2 s the ad stays open and the loading of its successor, which began when the
        // first was shown. Both are expected at scale 0 too.
        w.runFor(2.5);
        EXPECT_TRUE(adnet::sandbox(w).fullScreenOnScreen().empty()) << "closed after 2 s";
        EXPECT_EQ(w.time().timeScale, scale);
        EXPECT_TRUE(a.check_interestitialAdmob) << "the next one has loaded";
    }
}

TEST_F(AdmobAdapterTest, RepeatedVideoRequestsStillPayOnceAWatchedVideo) {
    // A normal banner that loads while a video is ready makes the video show, which would use it
    // up before the test shows it.
    net().setFill(Network::AdMob, "AdmobNormalBannerID", false);
    makeManager();
    countRewards();
    // Comes on top of the request made at start. If repeated requests attached the reward handler
    // again, a single watched video would pay several times.
    for (int i = 0; i < 3; ++i) admob->request_rewardvideo();
    world.runFor(1.0);
    ASSERT_TRUE(admob->check_VideoAdmob);
    EXPECT_TRUE(admob->getisrewardvideoavailable());
    // Taken just before showing, so the counts below cover this one video.
    const auto from = mark();
    admob->showrewardvideo();
    // Cleared at once, before the video has finished, so the same video cannot be offered twice.
    EXPECT_FALSE(admob->check_VideoAdmob);
    world.runFor(3.0);
    EXPECT_EQ(counter.rewards, 1);
    EXPECT_EQ(count("onvideo give reward", from), 1u);
    EXPECT_EQ(count("onvideo adopened", from), 1u);
}

TEST_F(AdmobAdapterTest, VideoAnswersOtherThanWatchingToTheEndPayNothing) {
    // Watching to the end is left out here; it is what the sandbox does when no answer is set, as
    // the test above relies on.
    for (auto answer : {adnet::Answer::Skip, adnet::Answer::Close, adnet::Answer::Click}) {
        SCOPED_TRACE(adnet::answerName(answer));
        fw::restoreClassState();
        setAllIdentifiers();
        QuorvaneAds::AdmobFill = true;
        World w;
        adnet::sandbox(w).setAnswer(Network::AdMob, "AdmobVideoID", answer);
        GameObject& o = w.createObject("AdManager");
        o.addComponent<AdsMainManagerController>();
        auto& a = o.addComponent<AdsManagerMainMenu>();
        RewardCounter rewards;
        // Registered after the restore, which resets the class-wide event along with the rest.
        AdsMainManagerController::videocomplete.add(rewards, &RewardCounter::onReward);
        w.runFor(1.0);
        a.showrewardvideo();
        w.runFor(3.0);
        // The event and the log line are checked separately, so a reward that is logged but not
        // raised, or the reverse, is caught.
        EXPECT_EQ(rewards.rewards, 0);
        EXPECT_FALSE(w.log().contains("onvideo give reward"));
    }
}

TEST_F(AdmobAdapterTest, NormalBannerLoadsHiddenAndShowsOnlyWhenAsked) {
    makeManager();
    world.runFor(1.0);
    EXPECT_TRUE(admob->checknormalbanner);
    EXPECT_TRUE(ctrl().is_admobbaner);
    EXPECT_FALSE(admob->is_admobban_show);
    EXPECT_THAT(banners(), IsEmpty()) << "a banner that loads unasked is hidden at once";
    EXPECT_TRUE(world.log().contains("HandleAdLoaded event received."));

    // Remembered so that the request below can be told apart from a reload, which would replace
    // the object.
    const auto view = AdsManagerMainMenu::nml_bannerView;
    const auto from = mark();
    // With the banner already loaded, a request acts as a show: same object, no request line, and
    // the banner appears at the bottom edge.
    admob->request_normal_banner();
    EXPECT_EQ(AdsManagerMainMenu::nml_bannerView, view) << "a loaded banner is shown, not reloaded";
    EXPECT_EQ(count("request to normal banner", from), 0u);
    EXPECT_TRUE(admob->is_admobban_show);
    EXPECT_THAT(banners(), ElementsAre("standard@bottom"));

    admob->hide_normal_banner();
    EXPECT_FALSE(admob->is_admobban_show);
    EXPECT_THAT(banners(), IsEmpty());
    // The loaded flag and the show flag are separate; hiding clears the second alone, so the
    // banner can be shown again without a load.
    EXPECT_TRUE(admob->checknormalbanner) << "a hidden banner stays loaded";
}

TEST_F(AdmobAdapterTest, NormalBannerThatLoadsAfterAVideoMakesTheVideoShow) {
    // Makes the banner answer later than the video, whose latency is left as it is.
    net().setLatency(Network::AdMob, "AdmobNormalBannerID", 1.0);
    makeManager();
    // At 0.8 s the video is ready and the banner, due after 1 s, is not, so the screen must still
    // be empty.
    world.runFor(0.8);
    ASSERT_TRUE(admob->check_VideoAdmob);
    EXPECT_THAT(fullScreenUnits(), IsEmpty());
    // Brings the total to 1.3 s, past the banner's answer; its load event is what opens the video.
    world.runFor(0.5);
    EXPECT_THAT(fullScreenUnits(), ElementsAre("AdmobVideoID"));
    EXPECT_FALSE(admob->check_VideoAdmob);
}

TEST_F(AdmobAdapterTest, FailedNormalBannerClearsTheFlagsAndLogsTheMessage) {
    net().setFill(Network::AdMob, "AdmobNormalBannerID", false, "no inventory");
    makeManager();
    // Forced to true so that finding it false below proves the failure cleared it, not that it was
    // never set.
    ctrl().is_admobbaner = true;
    world.runFor(1.0);
    EXPECT_FALSE(admob->checknormalbanner);
    EXPECT_FALSE(ctrl().is_admobbaner);
    EXPECT_FALSE(admob->is_admobban_show);
    EXPECT_TRUE(
        world.log().contains("HandleFailedToReceiveAd event received with message: no inventory"));
}

TEST_F(AdmobAdapterTest, BannersGoWhereAdsUtilsSays) {
    struct Case {
        AdsUtils::BannerPosition edge;
        AdsUtils::BIGBannerPosition corner;
        std::vector<std::string> expected;  // Normal, smart, big: the order they were made.
    };
    const Case cases[] = {
        {AdsUtils::BannerPosition::BOTTOM,
         AdsUtils::BIGBannerPosition::LEFT,
         {"standard@bottom", "smart@bottom", "medium rectangle@top-left"}},
        {AdsUtils::BannerPosition::TOP,
         AdsUtils::BIGBannerPosition::RIGHT,
         {"standard@top", "smart@top", "medium rectangle@top-right"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        fw::restoreClassState();
        setAllIdentifiers();
        QuorvaneAds::AdmobFill = true;
        World w;
        GameObject& o = w.createObject("AdManager");
        o.addComponent<AdsMainManagerController>();
        auto& u = o.addComponent<AdsUtils>();
        // Set before the first frame, because the adapter asks for its normal banner when it
        // starts and needs the edge by then.
        u.GameBannerPositionObj = c.edge;
        u.GameBIGBannerPositionObj = c.corner;
        auto& a = o.addComponent<AdsManagerMainMenu>();
        w.runFor(1.0);
        a.request_smart_banner();
        a.request_Big_banner("AdmobBigBannerID");
        w.runFor(1.0);
        // Despite its name, this lists the formats still on screen after the big banner has
        // loaded.
        std::vector<std::string> hidden;
        for (const auto& b : adnet::sandbox(w).bannersOnScreen()) hidden.push_back(b.format);
        EXPECT_THAT(hidden, ElementsAre("medium rectangle"))
            << "the loaded big banner hid the standard banners";
        // Showing the two standard banners again leaves the big one in place, so three are
        // expected.
        a.show_normal_banner();
        a.showsmartbanner();
        std::vector<std::string> shown;
        for (const auto& b : adnet::sandbox(w).bannersOnScreen())
            shown.push_back(b.format + "@" + b.position);
        // Edge and corner are independent settings: the first places the normal and smart banners,
        // the second the big one.
        EXPECT_EQ(shown, c.expected);
        EXPECT_TRUE(AdsManagerMainMenu::IsBigBannerShowing);
    }
}

TEST_F(AdmobAdapterTest, FailedBigBannerTellsTheNativePanel) {
    struct Case {
        const char* label;
        // Whether a native panel has installed its functions in NativePanelLink.
        bool hooks;
        // What the panel answers when asked if Audience Network has failed as well; it chooses
        // between the GIF and the wait.
        bool fbFail;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"Audience Network failed too: the GIF", true, true, {"admobFail", "showGif"}},
        {"else the panel's wait, on the adapter", true, false, {"admobFail", "ReadyToNative"}},
        {"no panel yet: nothing", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fw::restoreClassState();
        setAllIdentifiers();
        QuorvaneAds::AdmobFill = true;
        World w;
        adnet::sandbox(w).setFill(Network::AdMob, "AdmobBigBannerID", false, "no big one");
        GameObject& o = w.createObject("AdManager");
        o.addComponent<AdsMainManagerController>();
        auto& a = o.addComponent<AdsManagerMainMenu>();
        std::vector<std::string> calls;
        Component* runner = nullptr;
        if (c.hooks) {
            // The hooks are class-wide but capture this iteration's locals by reference, so they
            // must be gone before those locals are.
            NativePanelLink::setAdmobFail = [&] { calls.push_back("admobFail"); };
            NativePanelLink::fbFail = [&] { return c.fbFail; };
            NativePanelLink::showGif = [&] { calls.push_back("showGif"); };
            NativePanelLink::startReadyToNative = [&](Component& r) {
                runner = &r;
                calls.push_back("ReadyToNative");
            };
        }
        // Lets the component start before the request is made.
        w.runFor(0.1);
        a.request_Big_banner("AdmobBigBannerID");
        w.runFor(1.0);
        // The order counts: the panel hears of the AdMob failure first, and then one of the two
        // follow-ups is run.
        EXPECT_EQ(calls, c.calls);
        if (c.hooks && !c.fbFail) {
            // The wait must run on the adapter itself, since that is the component handed to the
            // panel.
            EXPECT_EQ(runner, &a);
        }
        EXPECT_FALSE(a.checkbigbanner);
        EXPECT_TRUE(
            w.log().contains("BigHandleFailedToReceiveAd event received with message: no big one"));
        // Removes the hooks while `calls` and `runner` still exist; left in place, they would
        // refer to dead locals.
        fw::restoreClassState();
    }
}

TEST_F(AdmobAdapterTest, MissingIdentifiersFailTheLoadsWithAnErrorText) {
    // Cleared before the manager is built, so the requests made at start already find no
    // identifier.
    AdIDs::AdmobInterID.reset();
    AdIDs::AdmobVideoID.reset();
    AdIDs::AdmobNormalBannerID.reset();
    makeManager();
    world.runFor(1.0);
    EXPECT_FALSE(admob->check_interestitialAdmob);
    EXPECT_FALSE(admob->check_VideoAdmob);
    EXPECT_FALSE(admob->checknormalbanner);
    // A missing identifier takes the ordinary failure path: the load is answered with an error
    // text and the flags stay false.
    EXPECT_TRUE(world.log().contains("onvideo failedtoload"));
    EXPECT_TRUE(
        world.log().contains(std::string("HandleFailedToReceiveAd event received with message: ") +
                             adnet::kMissingUnitError));
}

TEST_F(AdmobAdapterTest, RemovedAdapterDropsItsCallbacks) {
    makeManager();
    world.frame();  // Started: the three requests are in flight.
    const auto from = mark();
    // Removes the adapter alone, with its requests still unanswered. The answers that come due in
    // the next second must not reach it.
    world.destroy(*admob);
    world.runFor(1.0);
    EXPECT_EQ(count("HandleAdLoaded event received.", from), 0u);
    EXPECT_EQ(count("onvideo load", from), 0u);
    // The controller was not removed, so ctrl() can still be asked; a late banner event would have
    // set this flag.
    EXPECT_FALSE(ctrl().is_admobbaner);
}

TEST_F(AdmobAdapterTest, BannerEventsWithoutAControllerLogAdsNotInitialized) {
    // Built by hand because makeManager would add the controller whose absence is tested.
    GameObject& o = world.createObject("AdManager");
    admob = &o.addComponent<AdsManagerMainMenu>();
    world.runFor(1.0);
    // The adapter's own flag is still kept; just the part that needs the controller is replaced by
    // the log line.
    EXPECT_TRUE(admob->checknormalbanner);
    // At least one, since more than one banner event may log it.
    EXPECT_GE(count("Ads Not Initialized"), 1u);
}

}  // namespace
}  // namespace fw::adapters_test
