/*
 * Drives the Unity Ads adapter and its banner part through a simulated world and checks what they
 * log, show and pay out. Settings that start-up must see, such as latency, device support or a
 * missing identifier, are made before makeManager(); frames or time are then run so that
 * initialisation and waits can progress. Some tests stop the world's time scale to tell waits in
 * game time from waits that go on while the game is paused. Result handlers are also called
 * directly, which covers outcomes that no simulated video has to produce.
 */
#include <string>
#include <vector>

#include "platform/adnet/unityads.h"
#include "tests/ads/adapters/adapter_fixture.h"

namespace fw::adapters_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using unityads::ShowResult;

class UnityadAdapterTest : public AdapterTest {
  protected:
    // A loading AdMob banner would show a loaded AdMob video; only this network plays here.
    UnityadAdapterTest() { KzvAdSdk::QuorvaneAds::AdmobFill = false; }
};

// The show is requested before the unit is ready, so the adapter has to keep the request and poll
// for readiness. The unit takes 1.0 s to load, which leaves nothing on screen at 0.5 s.
TEST_F(UnityadAdapterTest, InterstitialWaitsForReadinessInGameTimeThenShows) {
    net().setLatency(Network::UnityAds, "video", 1.0);
    makeManager();
    world.frame();
    ASSERT_TRUE(world.log().contains("******************initialize*********************"));
    EXPECT_FALSE(unity->is_unityadready());
    unity->show_interestAd();
    EXPECT_TRUE(world.log().contains("show unity interestitial"));
    world.runFor(0.5);
    EXPECT_THAT(fullScreenUnits(), IsEmpty());
    // The 0.25 s waits are game time: a stopped game holds the show back.
    world.setTimeScale(0);
    // Loading follows real time: about 1.5 s have now passed, beyond the 1.0 s latency, so the
    // unit is ready. The pending show is still stuck in its game-time wait.
    world.runFor(1.0);
    EXPECT_TRUE(unity->is_unityadready());
    EXPECT_THAT(fullScreenUnits(), IsEmpty());
    world.setTimeScale(1);
    // With time running again, 0.3 s is enough to finish one 0.25 s wait and reach the next
    // readiness check.
    world.runFor(0.3);
    EXPECT_THAT(fullScreenUnits(), ElementsAre("video"));
    world.runFor(2.5);
    EXPECT_TRUE(world.log().contains("HandleInterstitialResult"));
    EXPECT_TRUE(world.log().contains("The unity ad was successfully shown."));
    EXPECT_EQ(world.time().timeScale, 1.0);
}

TEST_F(UnityadAdapterTest, RewardedRoutineWaitsFramesAlsoWhilePaused) {
    net().setLatency(Network::UnityAds, "rewardedVideo", 1.0);
    makeManager();
    countRewards();
    world.frame();
    // Stopped before the routine starts: a wait in game time would never end, and the video could
    // not appear within the 1.3 s that follow.
    world.setTimeScale(0);
    unity->startRoutine(unity->WaitForAd(), "WaitForAd");
    world.runFor(1.3);
    EXPECT_THAT(fullScreenUnits(), ElementsAre("rewardedVideo"));
    world.runFor(2.5);
    EXPECT_EQ(counter.rewards, 1);
    EXPECT_EQ(world.time().timeScale, 0.0) << "the stopped game stays stopped";
}

// Passes each result straight to the reward handler, with no video played, so the payout depends
// on the result alone.
TEST_F(UnityadAdapterTest, OnlyAFinishedRewardedVideoPays) {
    struct Case {
        ShowResult result;
        std::vector<std::string> lines;
        int rewards;
    };
    const Case cases[] = {
        {ShowResult::Finished,
         {"HandleRewardResult", "The unity reward ad was successfully shown."},
         1},
        {ShowResult::Skipped,
         {"HandleRewardResult", "The unity reward ad was skipped before reaching the end."},
         0},
        {ShowResult::Failed, {"HandleRewardResult", "The unity reward ad failed to be shown."}, 0},
    };
    makeManager();
    world.runFor(1.0);
    countRewards();
    for (const auto& c : cases) {
        SCOPED_TRACE(unityads::resultName(c.result));
        // The counter is shared by all cases; without the reset the one reward of the Finished
        // case would also be counted for Skipped and Failed.
        counter.rewards = 0;
        const auto from = mark();
        unity->HandleRewardResult(c.result);
        const auto lines = linesFrom(from);
        // Guards the iterator range below, which needs two lines. Further lines may follow them
        // and are not compared.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), c.lines);
        EXPECT_EQ(counter.rewards, c.rewards);
    }
}

TEST_F(UnityadAdapterTest, InterstitialResultsOnlyLog) {
    struct Case {
        int result;
        std::string line;
    };
    // The handler is reached by name with a plain integer: 2 stands for finished, 1 for skipped
    // and 0 for failed.
    const Case cases[] = {{2, "The unity ad was successfully shown."},
                          {1, "The unity ad was skipped before reaching the end."},
                          {0, "The unity ad failed to be shown."}};
    makeManager();
    world.frame();
    for (const auto& c : cases) {
        const auto from = mark();
        Value arg(c.result);
        ASSERT_TRUE(unity->call("HandleInterstitialResult", std::span<const Value>(&arg, 1)));
        // The match is exact, so the interstitial handler may write these two lines and nothing
        // more.
        EXPECT_THAT(linesFrom(from), ElementsAre("HandleInterstitialResult", c.line));
    }
}

TEST_F(UnityadAdapterTest, UnsupportedDeviceInitialisesNothingAndIsNeverReady) {
    // Support is switched off before the manager exists, because initialisation happens during
    // start-up.
    unityads::Monetization::setSupported(false);
    makeManager();
    world.runFor(1.5);
    EXPECT_FALSE(world.log().contains("******************initialize*********************"));
    EXPECT_FALSE(unity->is_unityadready());
    EXPECT_FALSE(unity->is_unityrewardvideo_Available());
}

TEST_F(UnityadAdapterTest, BannerHidesWithoutUnloadingAndShowsAgain) {
    makeManager();
    world.frame();
    unityBanner->LoadBanner();
    world.runFor(1.0);
    EXPECT_TRUE(world.log().contains("unityBannerLoad"));
    unityBanner->ShowUnityBanner();
    EXPECT_TRUE(unityBanner->unitybannershow);
    world.runFor(0.6);
    EXPECT_EQ(banners().size(), 1u);
    EXPECT_TRUE(ctrl().is_unitybanner);
    EXPECT_TRUE(world.log().contains("unityBannerShow"));

    unityBanner->HideBanner();
    world.runFor(0.1);
    EXPECT_FALSE(unityBanner->unitybannershow);
    EXPECT_THAT(banners(), IsEmpty());
    // Hiding takes the banner off screen but keeps it loaded, which is why the second
    // ShowUnityBanner() below works without another LoadBanner().
    EXPECT_TRUE(unityads::Advertisement::Banner::isLoaded());
    EXPECT_TRUE(world.log().contains("unityBannerhide"));

    unityBanner->ShowUnityBanner();
    world.runFor(0.6);
    EXPECT_EQ(banners().size(), 1u);
}

TEST_F(UnityadAdapterTest, MissingGameIdentifierFailsTheBannerLoad) {
    KzvAdSdk::AdIDs::UnityAdID.reset();
    makeManager();
    world.frame();
    // Raised by hand so that the false expected after the load shows that the failure path cleared
    // it.
    ctrl().is_unitybanner = true;
    unityBanner->LoadBanner();
    world.runFor(1.0);
    EXPECT_TRUE(world.log().contains("unityBannerLoad error"));
    EXPECT_FALSE(ctrl().is_unitybanner);
    EXPECT_FALSE(unity->is_unityadready());
}

}  // namespace
}  // namespace fw::adapters_test
