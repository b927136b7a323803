/*
 * Exercises the Unity Ads placements and banner through their static calls, with the sandbox
 * deciding fill, latency and answer. A placement becomes ready its latency after initialisation,
 * leaves that state when its content is shown, and is ready again a latency after the close. Show
 * results and banner callbacks arrive in later frames, so each check follows a runFor. The banner
 * is a single shared slot, and what one call loads is what isLoaded, show and hide act on
 * afterwards.
 */
#include "platform/adnet/unityads.h"

#include <gtest/gtest.h>

#include "tests/platform/adnet/adnet_fixture.h"

namespace fw::unityads {
namespace {

using adnet::Answer;
using adnet::Network;

class UnityAdsTest : public adnet::AdnetTest {
  protected:
    // Shows `placement`'s content and returns the results seen after `seconds`.
    std::vector<ShowResult> showAndWait(const std::string& placement, double seconds = 3) {
        std::vector<ShowResult> results;
        auto content = Monetization::getPlacementContent(placement);
        auto ad = std::dynamic_pointer_cast<ShowAdPlacementContent>(content);
        EXPECT_TRUE(ad) << placement << " is not a showable ad";
        // Returns an empty list after the failed check rather than calling show on a null pointer.
        if (!ad) return results;
        ad->show({[&](ShowResult r) { results.push_back(r); }});
        content.reset();
        ad.reset();  // The adapter may drop the content: the result still comes.
        runFor(seconds);
        return results;
    }
};

TEST_F(UnityAdsTest, PlacementsBecomeReadyTheirLatencyAfterInitialisation) {
    // Set before initialisation, as that starts the wait. "video" keeps the default of 0.5 s, so
    // the checks at 0.45, 0.55 and 2.05 s find it ready first and "rewardedVideo" last.
    sb.setLatency(Network::UnityAds, "rewardedVideo", 2);
    EXPECT_TRUE(Monetization::isSupported());
    EXPECT_FALSE(Monetization::isReady("video"));
    Monetization::initialize("1234567", false);
    EXPECT_TRUE(Monetization::isInitialized());
    EXPECT_FALSE(Monetization::isReady("video"));
    runFor(0.45);
    EXPECT_FALSE(Monetization::isReady("video"));
    runFor(0.1);
    EXPECT_TRUE(Monetization::isReady("video"));
    EXPECT_TRUE(Advertisement::isReady("video"));
    EXPECT_FALSE(Monetization::isReady("rewardedVideo"));
    runFor(1.5);
    EXPECT_TRUE(Monetization::isReady("rewardedVideo"));
}

TEST_F(UnityAdsTest, NeverReadyInTheFrameOfInitialisationEvenWithoutLatency) {
    sb.setLatency(Network::UnityAds, "*", 0);
    Monetization::initialize("1", false);
    EXPECT_FALSE(Monetization::isReady("video"));
    // One frame is enough with a latency of 0, but it is needed: readiness is posted, not set on
    // the spot.
    world.frame();
    EXPECT_TRUE(Monetization::isReady("video"));
}

TEST_F(UnityAdsTest, NothingIsReadyWithoutInitialisationFillOrSupport) {
    struct Case {
        const char* name;
        bool supported;
        const char* gameId;
        bool fill;
    };
    const Case cases[] = {
        {"unsupported", false, "1", true},
        {"empty game id", true, "", true},
        {"no fill", true, "1", false},
    };
    for (const Case& c : cases) {
        // A new World for each case starts with a fresh sandbox, so the fill setting of one case
        // can't decide another.
        World w;
        auto& s = adnet::sandbox(w);
        Monetization::setSupported(c.supported);
        s.setFill(Network::UnityAds, "video", c.fill);
        Monetization::initialize(c.gameId, false);
        // Twice the default latency, so a placement that could become ready would be by now.
        w.runFor(1);
        EXPECT_FALSE(Monetization::isReady("video")) << c.name;
        // The content pointer is used without a check: a placement that isn't ready still gives an
        // object, one that is no show ad.
        EXPECT_FALSE(Monetization::getPlacementContent("video")->isShowAd()) << c.name;
    }
}

TEST_F(UnityAdsTest, ShowFinishesWithTheAnswersResult) {
    struct Case {
        Answer answer;
        ShowResult result;
    };
    // A click counts as Finished, like a completed show; Skip and Close both give Skipped.
    const Case cases[] = {
        {Answer::Complete, ShowResult::Finished},
        {Answer::Click, ShowResult::Finished},
        {Answer::Skip, ShowResult::Skipped},
        {Answer::Close, ShowResult::Skipped},
    };
    Monetization::initialize("1", false);
    world.setTimeScale(0);
    for (const Case& c : cases) {
        sb.setAnswer(Network::UnityAds, "rewardedVideo", c.answer);
        // In the first round this passes the latency after initialisation, in later rounds the one
        // that starts again when the previous show closes.
        runFor(0.6);
        ASSERT_TRUE(Monetization::isReady("rewardedVideo"));
        EXPECT_EQ(showAndWait("rewardedVideo"), std::vector<ShowResult>{c.result})
            << answerName(c.answer);
    }
}

TEST_F(UnityAdsTest, AShownPlacementIsNotReadyUntilItsLatencyAfterTheClose) {
    Monetization::initialize("1", false);
    runFor(0.6);
    auto ad = std::dynamic_pointer_cast<ShowAdPlacementContent>(
        Monetization::getPlacementContent("video"));
    ASSERT_TRUE(ad);
    std::vector<ShowResult> results;
    ad->show({[&](ShowResult r) { results.push_back(r); }});
    EXPECT_FALSE(Monetization::isReady("video"));
    ASSERT_EQ(sb.fullScreenOnScreen().size(), 1u);
    EXPECT_EQ(sb.fullScreenOnScreen()[0].kind, adnet::FullScreenKind::Interstitial);
    // Content can be shown once. The repeat puts up no second ad and reports Failed, which arrives
    // before the Finished of the show still running.
    ad->show({[&](ShowResult r) { results.push_back(r); }});  // The same content again.
    // The show closes at 2.0 s and the new latency runs until 2.5 s: not ready at 2.1 s, ready at
    // 2.6 s.
    runFor(2.1);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Finished}));
    EXPECT_FALSE(Monetization::isReady("video"));
    runFor(0.5);
    EXPECT_TRUE(Monetization::isReady("video"));
}

TEST_F(UnityAdsTest, TheFinishResultIsDroppedOnceTheOwnerIsRemoved) {
    Monetization::initialize("1", false);
    runFor(0.6);
    adnet::AdOwnerProbe& owner = makeOwner();
    auto ad = std::dynamic_pointer_cast<ShowAdPlacementContent>(
        Monetization::getPlacementContent("video"));
    ASSERT_TRUE(ad);
    bool finished = false;
    // The third member ties the callback to `owner`. Removing the owner drops the result but must
    // not stop the show, or the ad would stay on screen.
    ad->show({[&](ShowResult) { finished = true; }, {}, &owner});
    world.destroy(owner.gameObject());
    runFor(3);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(sb.fullScreenOnScreen().empty()) << "the ad still closes";
}

TEST_F(UnityAdsTest, BannerLoadsShowsAndHidesWithoutUnloading) {
    Advertisement::Banner::load("banner", {record("load"), recordText("error")});
    // Without initialisation the load fails within 0.1 s, much sooner than the 0.5 s a real load
    // takes.
    runFor(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"error: Unity Ads is not initialized"});
    events.clear();

    Advertisement::initialize("1");
    Advertisement::Banner::load("banner", {record("load"), recordText("error")});
    runFor(0.6);
    EXPECT_TRUE(Advertisement::Banner::isLoaded());
    EXPECT_FALSE(Advertisement::Banner::isShowing());
    Advertisement::Banner::show("banner", {record("show"), record("hide")});
    runFor(0.1);
    auto on = sb.bannersOnScreen();
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].network, Network::UnityAds);
    EXPECT_EQ(on[0].position, "bottom-center");
    Advertisement::Banner::hide();
    runFor(0.1);
    EXPECT_TRUE(sb.bannersOnScreen().empty());
    EXPECT_TRUE(Advertisement::Banner::isLoaded());
    // 0.1 s is shorter than the load latency, so the banner can return in time only if hide kept
    // it loaded; "load" also appears once in the list.
    Advertisement::Banner::show("banner", {record("show"), record("hide")});
    runFor(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"load", "show", "hide", "show"}));
}

TEST_F(UnityAdsTest, ABannerShownBeforeItLoadedAppearsWhenItDoes) {
    Advertisement::initialize("1");
    sb.setFill(Network::UnityAds, "nob", false, "no banner");
    // No load call comes first: show starts one itself and the banner appears when it is done,
    // after 0.5 s.
    Advertisement::Banner::show("banner", {record("show")});
    runFor(0.45);
    EXPECT_FALSE(Advertisement::Banner::isShowing());
    runFor(0.1);
    EXPECT_TRUE(Advertisement::Banner::isShowing());
    EXPECT_EQ(events, std::vector<std::string>{"show"});

    Advertisement::Banner::load("nob", {record("load"), recordText("error")});
    runFor(0.6);
    EXPECT_EQ(events, (std::vector<std::string>{"show", "error: no banner"}));
    // The failed load of another placement leaves no banner up, not even the one shown before.
    EXPECT_FALSE(Advertisement::Banner::isShowing());
}

}  // namespace
}  // namespace fw::unityads
