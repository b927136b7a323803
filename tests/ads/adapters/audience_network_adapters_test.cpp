/*
 * Exercises the three Audience Network components, for interstitials, rewarded videos and banners,
 * against the sandbox network. Interstitials and rewarded videos load along a chain of three
 * identifiers, moving on after a failure, and a new chain begins at the custom one. The banner has
 * a single identifier and is shown by a separate call after loading. Tests set the fills or
 * answers, run long enough for a chain to finish, then read flags, the current identifier, log
 * lines and the screen.
 */
#include <string>
#include <vector>

#include "platform/adnet/audience_network.h"
#include "platform/core/class_state.h"
#include "platform/device/device.h"
#include "tests/ads/adapters/adapter_fixture.h"

namespace fw::adapters_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class AudienceNetworkAdaptersTest : public AdapterTest {
  protected:
    // The identifiers named by the interstitial failure lines since `from`.
    std::vector<std::string> failedInterstitialIds(std::size_t from) {
        const std::string head = "Interstitial ad failed to load with error:-";
        std::vector<std::string> ids;
        for (const auto& line : linesFrom(from))
            if (line.rfind(head, 0) == 0)
                ids.push_back(line.substr(head.size(), line.find("-:") - head.size()));
        return ids;
    }
};

TEST_F(AudienceNetworkAdaptersTest, InterstitialChainsWalkTheSelectorsSet) {
    struct Case {
        int selector;
        std::vector<std::string> ids;
    };
    // Selectors 0, 1 and 2 each have their own three identifiers; 5 stands for a number without a
    // set and falls back to that of 0.
    const Case cases[] = {
        {0, {"FBInter_CustomID", "FBInterID", "FBInter_AllID"}},
        {1, {"FBInterExit_CustomID", "FBInterExitID", "FBInterExit_AllID"}},
        {2, {"FBInterPanel_CustomID", "FBInterPanelID", "FBInterPanel_AllID"}},
        {5, {"FBInter_CustomID", "FBInterID", "FBInter_AllID"}},
    };
    // With nothing filling, every chain runs to its end and each step leaves a failure line to
    // read.
    net().setFill(Network::AudienceNetwork, "*", false, "no fill here");
    makeManager();
    world.runFor(2.0);  // The start's chain has run out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        fbInter->fb_idSelector = c.selector;
        // Taken after the start's chain has ended, so the lines that follow belong to this
        // selector.
        const auto from = mark();
        fbInter->LoadInterstitial();
        world.runFor(2.0);
        EXPECT_EQ(failedInterstitialIds(from), c.ids) << "three loads, then it stays unloaded";
        EXPECT_FALSE(fbInter->isLoaded);
        EXPECT_TRUE(world.log().contains(
            "Interstitial ad failed to load with error:-" + c.ids[0] + "-:no fill here", from));
    }
}

TEST_F(AudienceNetworkAdaptersTest, ALoadAfterOneFailureResetsTheChain) {
    // One failure is enough to move the chain on: the custom identifier fails and the plain one,
    // which fills, ends it.
    net().setFill(Network::AudienceNetwork, "FBInter_CustomID", false);
    makeManager();
    world.runFor(1.5);
    ASSERT_TRUE(fbInter->isLoaded);
    EXPECT_EQ(fbInter->interID, "FBInterID");
    // Both flags are clear again after the fill, so the next load starts from the first step and
    // does not go on to FBInter_AllID.
    EXPECT_FALSE(fbInter->check1);
    EXPECT_FALSE(fbInter->check2);
    const auto from = mark();
    fbInter->loadinterstitial();
    EXPECT_EQ(fbInter->interID, "FBInter_CustomID");
    // The loaded ad is disposed of before its replacement is made. No frame has run, so the new
    // load has not been answered.
    EXPECT_EQ(linesFrom(from), std::vector<std::string>{"DISPOSE"});
}

TEST_F(AudienceNetworkAdaptersTest, ShowInterstitialShowsALoadedOneAndAlwaysLoadsAFreshChain) {
    struct Case {
        const char* label;
        bool fill;
        std::vector<std::string> onScreen;
    };
    const Case cases[] = {
        {"loaded: shown", true, {"FBInterID"}},
        {"nothing loaded: nothing shown", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fw::restoreClassState();
        setAllIdentifiers();
        World w;
        // Everything is refused first; the next line lets the plain identifier through where the
        // case wants a loaded ad.
        adnet::sandbox(w).setFill(Network::AudienceNetwork, "*", false);
        if (c.fill) adnet::sandbox(w).setFill(Network::AudienceNetwork, "FBInterID", true);
        GameObject& o = w.createObject("AdManager");
        o.addComponent<AdsMainManagerController>();
        auto& fb = o.addComponent<AdsFBInterstitialController>();
        w.runFor(2.0);
        EXPECT_EQ(fb.isLoaded, c.fill);
        // Keeps the old object alive, so the pointer comparison below cannot be fooled by a reused
        // address.
        const auto shown = fb.interstitialAd;
        fb.ShowInterstitial();
        // False either way: a loaded ad has been used up, and the fresh chain has had no frame in
        // which to load.
        EXPECT_FALSE(fb.isLoaded);
        EXPECT_EQ(fb.interID, "FBInter_CustomID") << "a fresh chain";
        EXPECT_NE(fb.interstitialAd, shown);
        std::vector<std::string> units;
        for (const auto& f : adnet::sandbox(w).fullScreenOnScreen()) units.push_back(f.unit);
        EXPECT_EQ(units, c.onScreen);
        EXPECT_EQ(w.log().contains("show fb interestitial"), c.fill);
    }
}

TEST_F(AudienceNetworkAdaptersTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        adnet::Answer answer;
        int rewards;
    };
    const Case cases[] = {
        {adnet::Answer::Complete, 1}, {adnet::Answer::Skip, 0}, {adnet::Answer::Close, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(adnet::answerName(c.answer));
        fw::restoreClassState();
        setAllIdentifiers();
        World w;
        adnet::sandbox(w).setAnswer(Network::AudienceNetwork, "*", c.answer);
        GameObject& o = w.createObject("AdManager");
        o.addComponent<AdsMainManagerController>();
        auto& fb = o.addComponent<AdsFB_RewardVideoController>();
        RewardCounter rewards;
        AdsMainManagerController::videocomplete.add(rewards, &RewardCounter::onReward);
        w.runFor(1.0);
        ASSERT_TRUE(fb.isLoaded);
        // Read just before showing, to check that the video leaves the time scale as it was.
        const double scale = w.time().timeScale;
        fb.ShowRewardedVideo();
        // Cleared by the call itself, before the video has ended.
        EXPECT_FALSE(fb.isLoaded);
        // Long enough for the video to be answered and closed, so a missing reward is not merely a
        // late one.
        w.runFor(3.0);
        EXPECT_EQ(rewards.rewards, c.rewards);
        EXPECT_EQ(w.log().contains("RewardedVideo ad complete"), c.rewards == 1);
        EXPECT_TRUE(w.log().contains("RewardedVideo ad Close")) << "the replaced object's close";
        EXPECT_EQ(w.time().timeScale, scale);
    }
}

TEST_F(AudienceNetworkAdaptersTest, RewardedVideoChainAndShowWithNothingLoaded) {
    // Keeps AdMob's own video off the screen, which the last check needs to be empty.
    KzvAdSdk::QuorvaneAds::AdmobFill = false;
    net().setFill(Network::AudienceNetwork, "*", false, "empty");
    makeManager();
    world.runFor(2.0);
    // One failure for each of the chain's three identifiers, after which loading stops on the
    // last, FBVideoID_All.
    EXPECT_EQ(count("RewardedVideo ad failed to load with error: empty"), 3u);
    EXPECT_EQ(fbVideo->interID, "FBVideoID_All");
    EXPECT_FALSE(fbVideo->isLoaded);
    fbVideo->ShowRewardedVideo();
    EXPECT_EQ(fbVideo->interID, "FBVideoID_Custom") << "nothing loaded: a fresh chain";
    EXPECT_THAT(fullScreenUnits(), IsEmpty());
}

TEST_F(AudienceNetworkAdaptersTest, BannerShowsOnlyOnceLoadedAtTheAdsUtilsEdge) {
    // The default screen is 720 pixels high at 320 dpi: 360 layout units.
    struct Case {
        AdsUtils::BannerPosition edge;
        std::string position;
    };
    // The layout height is 720 / (320 / 160) = 360. A bottom position of 310 leaves 50 units for
    // the banner, and the top edge is 0.
    const Case cases[] = {{AdsUtils::BannerPosition::TOP, "0,0"},
                          {AdsUtils::BannerPosition::BOTTOM, "0,310"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        fw::restoreClassState();
        setAllIdentifiers();
        World w;
        GameObject& o = w.createObject("AdManager");
        auto& ctl = o.addComponent<AdsMainManagerController>();
        o.addComponent<AdsUtils>().GameBannerPositionObj = c.edge;
        auto& fb = o.addComponent<AdsFB_BannerController>();
        w.frame();
        // Asked too early on purpose: the call is not remembered, so the banner has to be asked
        // for again once it has loaded.
        fb.showBanner();
        EXPECT_FALSE(fb.is_fb_bannershow) << "not loaded yet";
        EXPECT_TRUE(adnet::sandbox(w).bannersOnScreen().empty());
        w.runFor(1.0);
        ASSERT_TRUE(ctl.is_facebookbaner);
        fb.showBanner();
        EXPECT_TRUE(fb.is_fb_bannershow);
        const auto on = adnet::sandbox(w).bannersOnScreen();
        ASSERT_EQ(on.size(), 1u);
        EXPECT_EQ(on[0].unit, "FBBannerID");
        EXPECT_EQ(on[0].position, c.position);

        fb.DestroyBanner();
        EXPECT_FALSE(fb.is_fb_bannershow);
        EXPECT_FALSE(ctl.is_facebookbaner);
        EXPECT_TRUE(adnet::sandbox(w).bannersOnScreen().empty());
        // Destroying drops the object as well as taking it off the screen, so loadbanner has to
        // make another.
        EXPECT_FALSE(fb.adView);
        fb.loadbanner();
        EXPECT_TRUE(fb.adView) << "a fresh banner is loading";
    }
}

TEST_F(AudienceNetworkAdaptersTest, BannerClickHidesTheAdmobSmartBanner) {
    makeManager();
    world.runFor(1.0);
    admob->request_smart_banner();
    fbBanner->showBanner();
    world.runFor(1.0);
    // The AdMob smart banner and the Audience Network banner; the AdMob normal banner is loaded
    // but hidden.
    ASSERT_EQ(banners().size(), 2u);
    fbBanner->adView->click();
    world.runFor(0.1);
    EXPECT_TRUE(world.log().contains("Ad view clicked."));
    EXPECT_EQ(banners().size(), 1u) << "only the Audience Network banner is left";
}

TEST_F(AudienceNetworkAdaptersTest, MissingIdentifiersFailEveryLoadWithAnErrorText) {
    // Undoes the identifiers the fixture's constructor set, before the components start and read
    // them.
    KzvAdSdk::resetConfigurationStore();
    makeManager();
    world.runFor(2.0);
    EXPECT_FALSE(fbInter->isLoaded);
    EXPECT_FALSE(fbVideo->isLoaded);
    EXPECT_FALSE(ctrl().is_facebookbaner);
    // An unset identifier is logged as empty text, which leaves "--" between the colons. The chain
    // still takes its three steps.
    EXPECT_EQ(count(std::string("Interstitial ad failed to load with error:--:") +
                    adnet::kMissingUnitError),
              3u);
    EXPECT_TRUE(world.log().contains(std::string("Ad view failed to load with error: ") +
                                     adnet::kMissingUnitError));
}

TEST_F(AudienceNetworkAdaptersTest, RemovedAdaptersDisposeTheirAdsAndDropCallbacks) {
    makeManager();
    // One frame starts the components, leaving their loads unanswered when the object is
    // destroyed.
    world.frame();
    // These copies keep the ads alive after their components are gone, so that disposed() can
    // still be asked.
    const auto inter = fbInter->interstitialAd;
    const auto video = fbVideo->rewardedVideoAd;
    const auto from = mark();
    world.destroy(*manager);
    world.runFor(1.0);
    EXPECT_TRUE(inter->disposed());
    EXPECT_TRUE(video->disposed());
    EXPECT_THAT(linesFrom(from), ::testing::Contains("InterstitialAdTest was destroyed!"));
    // The answers come due after the removal; a line here would mean that a callback had reached a
    // destroyed component.
    EXPECT_EQ(count("Interstitial ad loaded.", from), 0u);
    EXPECT_EQ(count("RewardedVideo ad loaded.", from), 0u);
    EXPECT_EQ(count("Ad view loaded.", from), 0u);
}

}  // namespace
}  // namespace fw::adapters_test
