/*
 * Plays rewarded videos through the controller and checks when the player is paid. A listener on
 * the class-wide videocomplete event counts rewards, while the sandbox decides which network fills
 * and whether the video is watched or skipped. The tests also cover the built-in fallback, a
 * reward with nobody listening, and the entry point that clears the handlers. Handlers are added
 * after manager() has run and before the request whose reward they should see.
 */
#include <string>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/register.h"
#include "tests/ads/mediation/mediation_fixture.h"

namespace fw::test {

struct RewardListener : Component {
    int rewards = 0;
    void OnReward(const void*, const AdEventArgs&) { ++rewards; }
};

FW_REGISTER(RewardListener, "MediationTestRewardListener") {}

namespace {

using KzvAdSdk::QuorvaneAds;
using ::testing::ElementsAreArray;

using VideoTest = MediationTest;

// One network is made to show per case, and the reward is checked in two places: the listener's
// count and the controller's log line. The last case lets all three networks fill, and fb is
// expected to win in priority mode.
TEST_F(VideoTest, AVideoWatchedToTheEndPaysOnceASkippedOneNothing) {
    struct Case {
        const char* label;
        bool admob, fb, unity;
        bool priority;
        adnet::Answer answer;
        const char* shown;
        int rewards;
    };
    const Case cases[] = {
        {"fb watched (order)", false, true, false, false, adnet::Answer::Complete, "fb", 1},
        {"fb skipped (order)", false, true, false, false, adnet::Answer::Skip, "fb", 0},
        {"admob watched (order)", true, false, false, false, adnet::Answer::Complete, "admob", 1},
        {"admob skipped (order)", true, false, false, false, adnet::Answer::Skip, "admob", 0},
        {"unityad watched (priority)", false, false, true, true, adnet::Answer::Complete, "unityad",
         1},
        {"unityad skipped (priority)", false, false, true, true, adnet::Answer::Skip, "unityad", 0},
        {"fb watched (priority)", true, true, true, true, adnet::Answer::Complete, "fb", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // The fixture's constructor prepares class-wide state once per test, but this loop needs
        // it fresh for each case. Everything the constructor sets has to be set again after the
        // reset.
        fw::restoreClassState();
        QuorvaneAds::AdmobFill = true;
        everyUnitId();
        defaultOrders();
        QuorvaneAds::VideoAd_RoundRobin = k.priority;
        // Only AdMob's video unit fills: a loading normal banner would show a loaded video.
        KzvAdSdk::AdIDs::AdmobVideoID = "admob-video";
        fills(false, k.fb, k.unity);
        // The setting for a named unit wins over the "*" given just before, so AdMob can fill this
        // video unit and nothing else.
        sandbox().setFill(Network::AdMob, "admob-video", k.admob);
        for (auto n : {Network::AdMob, Network::AudienceNetwork, Network::UnityAds})
            sandbox().setAnswer(n, "*", k.answer);
        AdsMainManagerController& c = manager();
        auto& listener = world().createObject("Screen").addComponent<RewardListener>();
        AdsMainManagerController::videocomplete.add(listener, &RewardListener::OnReward);
        const std::size_t lines = mark();

        c.loadReward_VideoAd();
        EXPECT_EQ(traceRecords().back().shown, k.shown);
        // Gives the video time to run to its end; the reward is checked only afterwards.
        runReal(4);
        EXPECT_EQ(listener.rewards, k.rewards);
        EXPECT_EQ(count("Manager Controller Give Reward.", lines), k.rewards);
        // Holds for skipped videos as well as watched ones: the game must be running at normal
        // speed afterwards.
        EXPECT_EQ(world().time().timeScale, 1);
        // Both objects go before the next case, which builds its own manager and listener in the
        // same world.
        world().destroy(c.gameObject());
        world().destroy(listener.gameObject());
        runReal(0.1);
    }
}

TEST_F(VideoTest, NoVideoAnywhereEndsInTheBuiltInVideoWithoutAReward) {
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    auto& listener = world().createObject("Screen").addComponent<RewardListener>();
    AdsMainManagerController::videocomplete.add(listener, &RewardListener::OnReward);
    const std::size_t events = eventMark();
    c.loadReward_VideoAd();
    EXPECT_THAT(paired(events),
                ElementsAreArray({"First RewardVideo Call", "RewardVideo StartApp"}));
    // One pass over the default order of six names. The last three have no entry in the table, so
    // they answer "no adapter" and the walk goes on to the fallback.
    EXPECT_THAT(lastAsks(),
                ElementsAreArray({"admob:not ready, requested", "fb:not ready, restarted",
                                  "unityad:not ready", "chartboost:no adapter",
                                  "ironsource:no adapter", "applovin:no adapter"}));
    EXPECT_EQ(traceRecords().back().fallback, "builtin video");
    runReal(3);
    EXPECT_EQ(listener.rewards, 0);
}

TEST_F(VideoTest, ARewardWithoutHandlersStillRecordsAndAsksForTheNextVideo) {
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    const std::size_t lines = mark();
    const std::size_t events = eventMark();
    // Called directly, with no video shown and nothing in videocomplete, so the empty handler list
    // is what gets exercised.
    c.give_Reward();
    EXPECT_THAT(paired(events), ElementsAreArray({"Video Reward"}));
    EXPECT_EQ(count("fb-FalseUn-FalseAd-False", lines), 1);
    // The latest trace record belongs to the request for the next video, which give_Reward makes
    // itself.
    EXPECT_EQ(traceRecords().back().placement, "Reward");
}

TEST_F(VideoTest, TheButtonEntryDropsEarlierHandlersFirst) {
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    auto& listener = world().createObject("Screen").addComponent<RewardListener>();
    AdsMainManagerController::videocomplete.add(listener, &RewardListener::OnReward);
    c.Load_RewardedVideoAd();
    // A handler added before this call is lost, whereas loadReward_VideoAd keeps it, as the
    // watched cases above show. Code using this entry has to add its handler afterwards.
    EXPECT_EQ(AdsMainManagerController::videocomplete.size(), 0u);
    EXPECT_EQ(traceRecords().back().mode, "priority");
}

}  // namespace
}  // namespace fw::test
