/*
 * Checks the ad sandbox itself: the settings it keeps per network and unit, the names it reads and
 * writes, and the queue that delivers delayed callbacks. Settings decide whether and when a load
 * succeeds, and "*" stands for all units of one network. Posted callbacks wait for their due time
 * on the real clock and run during a later frame than the one they were posted in. The state
 * belongs to a World, so a second World starts with defaults.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/adnet/admob.h"
#include "platform/base/log.h"
#include "tests/platform/adnet/adnet_fixture.h"

namespace fw::adnet {
namespace {

TEST_F(AdnetTest, UnitsStartWithTheDefaults) {
    const UnitSettings s = sb.settings(Network::AdMob, "ca-app-pub-1");
    EXPECT_TRUE(s.fill);
    EXPECT_DOUBLE_EQ(s.latency, 0.5);
    EXPECT_EQ(s.answer, Answer::Complete);
    EXPECT_DOUBLE_EQ(s.showSeconds, 2.0);
    // An empty result means that the load would succeed. An empty unit id gives the missing-unit
    // error even though fill is on by default.
    EXPECT_FALSE(sb.loadError(Network::AdMob, "ca-app-pub-1"));
    EXPECT_EQ(sb.loadError(Network::UnityAds, ""), std::string(kMissingUnitError));
}

TEST_F(AdnetTest, StarSetsTheNetworkAndALaterUnitSettingWins) {
    struct Step {
        const char* unit;
        bool fill;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool aFills;  // Unit "a" of AdMob afterwards.
        bool bFills;
        // Compared just where `aFills` is false, since a unit that fills has no error text; the
        // cases that fill leave it empty.
        const char* aError;
    };
    // Order decides: a "*" setting overrides what was set for single units before it, and a unit
    // setting made after it wins for that unit. In the fourth case "a" first gets "mine", then "*"
    // replaces it, so both units fail and "a" reports "all". An empty text on a failing unit gives
    // the default no-fill error.
    const Case cases[] = {
        {"one unit", {{"a", false, "gone"}}, false, true, "gone"},
        {"star", {{"*", false, ""}}, false, false, kDefaultNoFillError},
        {"unit after star", {{"*", false, "all"}, {"a", true, ""}}, true, false, ""},
        {"star after unit clears it",
         {{"a", false, "mine"}, {"*", false, "all"}},
         false,
         false,
         "all"},
        {"star fill after unit nofill", {{"a", false, "x"}, {"*", true, ""}}, true, true, ""},
    };
    for (const Case& c : cases) {
        // Without the reset, a "*" step of one case would still hold in the next.
        sb.resetSettings();
        for (const Step& s : c.steps) sb.setFill(Network::AdMob, s.unit, s.fill, s.text);
        EXPECT_EQ(sb.settings(Network::AdMob, "a").fill, c.aFills) << c.name;
        EXPECT_EQ(sb.settings(Network::AdMob, "b").fill, c.bFills) << c.name;
        if (!c.aFills) {
            EXPECT_EQ(*sb.loadError(Network::AdMob, "a"), c.aError) << c.name;
        }
        EXPECT_TRUE(sb.settings(Network::AudienceNetwork, "a").fill) << c.name << ": other network";
    }
}

TEST_F(AdnetTest, LatencyAndAnswerAreKeptPerUnit) {
    // The "*" call comes first on purpose, so that the latency of "fast" stays 0 while the unknown
    // unit "slow" gets 2.
    sb.setLatency(Network::AudienceNetwork, "*", 2);
    sb.setLatency(Network::AudienceNetwork, "fast", 0);
    sb.setAnswer(Network::AudienceNetwork, "v", Answer::Skip, 4.0);
    // Without a show time the unit gets the default of 2 s; "v" above asks for 4 s.
    sb.setAnswer(Network::AudienceNetwork, "w", Answer::Click);
    EXPECT_DOUBLE_EQ(sb.settings(Network::AudienceNetwork, "slow").latency, 2);
    EXPECT_DOUBLE_EQ(sb.settings(Network::AudienceNetwork, "fast").latency, 0);
    EXPECT_EQ(sb.settings(Network::AudienceNetwork, "v").answer, Answer::Skip);
    EXPECT_DOUBLE_EQ(sb.settings(Network::AudienceNetwork, "v").showSeconds, 4);
    EXPECT_EQ(sb.settings(Network::AudienceNetwork, "w").answer, Answer::Click);
    EXPECT_DOUBLE_EQ(sb.settings(Network::AudienceNetwork, "w").showSeconds, 2);
}

TEST_F(AdnetTest, KeysAndNamesReadBothWays) {
    for (Network n : {Network::AdMob, Network::AudienceNetwork, Network::UnityAds})
        EXPECT_EQ(networkFromKey(networkKey(n)), n);
    EXPECT_EQ(networkKey(Network::AudienceNetwork), "fb");
    // An unknown key or name gives an empty result instead of falling back to some network or
    // answer.
    EXPECT_FALSE(networkFromKey("chartboost"));
    for (Answer a : {Answer::Close, Answer::Click, Answer::Complete, Answer::Skip})
        EXPECT_EQ(answerFromName(answerName(a)), a);
    EXPECT_FALSE(answerFromName("watch"));
}

TEST_F(AdnetTest, APostedCallbackNeverRunsInItsOwnFrame) {
    sb.post(0, record("posted between frames"));
    world.frame();
    EXPECT_EQ(events.size(), 1u);

    // Posted from inside a frame (as a component would), then delivered by hand in that frame.
    std::int64_t postedIn = -1;
    world.drawHook = [&] {
        // The hook runs again in the following frame; this guard keeps it to one post, so the
        // final count of 2 is exact.
        if (postedIn >= 0) return;
        postedIn = world.time().currentFrame();
        sb.post(0, record("posted in a frame"));
        // The callback has no delay and delivery is forced by hand, so the frame number is what
        // has to hold it back.
        sb.deliverDue();
    };
    world.frame();
    ASSERT_EQ(events.size(), 1u) << "delivered in the frame it was posted in";
    world.frame();
    ASSERT_EQ(events.size(), 2u);
    // `frames` runs parallel to `events`: index 1 is the frame in which the second callback ran.
    EXPECT_GT(frames[1], postedIn);
}

TEST_F(AdnetTest, CallbacksRunByDueTimeThenPostingOrderAndOnRealTime) {
    // Game time stands still, so the callbacks can come due on real time alone.
    world.setTimeScale(0);
    // Posted first but due last, which separates due-time order from posting order; the two 0.5 s
    // posts show that equal times keep posting order.
    sb.post(1.0, record("late"));
    sb.post(0.5, record("first"));
    sb.post(0.5, record("second"));
    runFor(0.45);
    EXPECT_TRUE(events.empty());
    runFor(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
    runFor(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second", "late"}));
    EXPECT_EQ(world.time().timeScale, 0);
}

TEST_F(AdnetTest, AThrowingCallbackIsLoggedAndTheRestStillRun) {
    // Posted ahead of the recording callback, so an exception that escaped the delivery loop would
    // keep "after" from running.
    sb.post(0, [] { throw std::runtime_error("boom"); });
    sb.post(0, record("after"));
    world.frame();
    EXPECT_EQ(events, std::vector<std::string>{"after"});
    EXPECT_EQ(world.log().lines().back().text, "Ad kit callback failed: boom");
}

TEST_F(AdnetTest, ANewWorldStartsWithAFreshSandbox) {
    auto banner = admob::BannerView::create("u", admob::AdSize::Banner, admob::AdPosition::Top);
    sb.setFill(Network::AdMob, "*", false);
    {
        World other;
        EXPECT_TRUE(sandbox(other).settings(Network::AdMob, "u").fill);
        EXPECT_TRUE(sandbox(other).bannersOnScreen().empty());
    }
    // The first world's objects keep working in their own world.
    banner->loadAd(admob::AdRequest::Builder().build());
    // Setting the hook after loadAd is in time, because the failure arrives only after the 0.5 s
    // latency.
    banner->onAdFailedToLoad = recordText("failed");
    runFor(0.6);
    EXPECT_EQ(events, std::vector<std::string>{"failed: No fill"});
}

}  // namespace
}  // namespace fw::adnet
