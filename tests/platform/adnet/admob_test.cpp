/*
 * Runs banners, interstitials and the rewarded video against the sandbox ad network and checks
 * their callbacks and what is on screen. A test sets fill, delay or the player's answer in the
 * sandbox, loads and shows an ad, and then advances time, since answers arrive only as the world
 * runs. Callbacks append to one shared event list that is compared in order, so tests clear it
 * before the part they want to judge. Unless set otherwise, a load answers after half a second.
 */
#include "platform/adnet/admob.h"

#include <gtest/gtest.h>

#include "tests/platform/adnet/adnet_fixture.h"

namespace fw::admob {
namespace {

using adnet::Answer;
using adnet::Network;

// The tests vary the unit ids and not the request, so one request serves every load.
const AdRequest kRequest = AdRequest::Builder().build();

// The helpers attach callbacks before any load, so no answer can be missed. Those callbacks write
// into the fixture's event list, with failures recorded as "failed: " and the error text.
class AdMobTest : public adnet::AdnetTest {
  protected:
    // Only the load results are recorded here. The click test attaches the other callbacks itself.
    std::shared_ptr<BannerView> banner(std::string unit, AdSize size = AdSize::Banner,
                                       AdPosition pos = AdPosition::Bottom) {
        auto b = BannerView::create(std::move(unit), size, pos);
        b->onAdLoaded = record("loaded");
        b->onAdFailedToLoad = recordText("failed");
        return b;
    }
    std::shared_ptr<InterstitialAd> interstitial(std::string unit) {
        auto a = InterstitialAd::create(std::move(unit));
        a->onAdLoaded = record("loaded");
        a->onAdFailedToLoad = recordText("failed");
        a->onAdOpening = record("opening");
        a->onAdClosed = record("closed");
        a->onAdLeavingApplication = record("leaving");
        return a;
    }
    // There is a single shared video object, so calling this again replaces its callbacks and does
    // not create a second ad.
    std::shared_ptr<RewardBasedVideoAd> video() {
        auto v = RewardBasedVideoAd::instance();
        v->onAdLoaded = record("loaded");
        v->onAdFailedToLoad = recordText("failed");
        v->onAdOpening = record("opening");
        v->onAdStarted = record("started");
        v->onAdClosed = record("closed");
        v->onAdLeavingApplication = record("leaving");
        v->onAdRewarded = [this](const Reward& r) { events.push_back("rewarded " + r.type); };
        return v;
    }
};

TEST_F(AdMobTest, LoadsAnswerAfterTheUnitsLatencyWithFillOrTheErrorText) {
    struct Case {
        const char* name;
        std::string unit;
        bool fill;
        const char* text;
        double latency;
        const char* answer;
    };
    const Case cases[] = {
        {"default fill", "u1", true, "", 0.5, "loaded"},
        {"no fill with text", "u2", false, "Network error", 0.5, "failed: Network error"},
        {"no fill, default text", "u3", false, "", 0.5, "failed: No fill"},
        {"slow", "u4", true, "", 3, "loaded"},
        {"missing unit id", "", true, "", 0.5, "failed: Missing ad unit id"},
    };
    for (const Case& c : cases) {
        events.clear();
        // Without a unit id there is nothing to configure, so that case relies on the default
        // delay of 0.5 seconds.
        if (!c.unit.empty()) {
            sb.setFill(Network::AdMob, c.unit, c.fill, c.text);
            sb.setLatency(Network::AdMob, c.unit, c.latency);
        }
        auto b = banner(c.unit);
        auto i = interstitial(c.unit);
        b->loadAd(kRequest);
        i->loadAd(kRequest);
        // Looks just before and just after the delay: for the slow unit at 2.95 and then 3.05
        // seconds.
        runFor(c.latency - 0.05);
        EXPECT_TRUE(events.empty()) << c.name << ": answered early";
        runFor(0.1);
        // The same answer is expected twice, once from the banner and once from the interstitial.
        EXPECT_EQ(events, (std::vector<std::string>{c.answer, c.answer})) << c.name;
        // The case without a unit id has fill set to true but still must not load, so both
        // conditions are needed.
        EXPECT_EQ(i->isLoaded(), c.fill && !c.unit.empty()) << c.name;
        EXPECT_EQ(b->isLoaded(), c.fill && !c.unit.empty()) << c.name;
    }
}

TEST_F(AdMobTest, ALoadedBannerComesOnScreenUnlessHidden) {
    auto top = banner("smart", AdSize::SmartBanner, AdPosition::Top);
    auto big = banner("big", AdSize::MediumRectangle, AdPosition::TopRight);
    // Hiding before the load is remembered: the banner loads with the other one but stays off
    // screen until it is shown.
    big->hide();
    top->loadAd(kRequest);
    big->loadAd(kRequest);
    EXPECT_TRUE(sb.bannersOnScreen().empty()) << "on screen before it loaded";
    runFor(0.6);
    auto on = sb.bannersOnScreen();
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].unit, "smart");
    EXPECT_EQ(on[0].format, "smart");
    EXPECT_EQ(on[0].position, "top");

    big->show();
    top->hide();
    on = sb.bannersOnScreen();
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].format, "medium rectangle");
    EXPECT_EQ(on[0].position, "top-right");
    EXPECT_TRUE(top->isLoaded()) << "hiding keeps the banner loaded";

    big->destroy();
    // Showing a destroyed banner must not bring it back.
    big->show();
    EXPECT_TRUE(sb.bannersOnScreen().empty());
    top->show();
    EXPECT_EQ(sb.bannersOnScreen().size(), 1u);
    // Drops the only reference the test holds, so the banner has to leave the screen as it is
    // freed.
    top.reset();
    EXPECT_TRUE(sb.bannersOnScreen().empty()) << "a freed banner is off screen";
}

TEST_F(AdMobTest, AFailedBannerIsNotOnScreen) {
    sb.setFill(Network::AdMob, "n", false);
    auto b = banner("n");
    // Asking for the banner in advance is not enough, because only a successful load puts it on
    // screen.
    b->show();
    b->loadAd(kRequest);
    runFor(0.6);
    EXPECT_EQ(events, std::vector<std::string>{"failed: No fill"});
    EXPECT_TRUE(sb.bannersOnScreen().empty());
}

TEST_F(AdMobTest, InterstitialShowsForItsTimeThenPlaysTheAnswer) {
    struct Case {
        Answer answer;
        std::vector<std::string> after;  // Events once the ad is gone.
        double gone;                     // Real seconds from the show.
    };
    const Case cases[] = {
        {Answer::Complete, {"opening", "closed"}, 2.0},
        {Answer::Close, {"opening", "closed"}, 2.0},
        {Answer::Skip, {"opening", "closed"}, 2.0},
        {Answer::Click, {"opening", "leaving", "closed"}, 2.0 + adnet::kClickAwaySeconds},
    };
    // Game time stands still here, as in a paused game. The ad must still close, so its display
    // time has to run on real seconds.
    world.setTimeScale(0);
    for (const Case& c : cases) {
        sb.setAnswer(Network::AdMob, "i", c.answer);
        auto i = interstitial("i");
        i->loadAd(kRequest);
        runFor(0.6);
        // Removes the "loaded" entry, so the comparison covers only what the show caused.
        events.clear();
        i->show();
        EXPECT_FALSE(i->isLoaded()) << "a shown interstitial is used up";
        ASSERT_EQ(sb.fullScreenOnScreen().size(), 1u);
        EXPECT_EQ(sb.fullScreenOnScreen()[0].kind, adnet::FullScreenKind::Interstitial);
        // The ad is checked 0.05 seconds before and after its end, at 1.95 and 2.05 for an
        // ordinary close. A click lengthens the stay by the time spent away from the app.
        runFor(c.gone - 0.05);
        EXPECT_EQ(sb.fullScreenOnScreen().size(), 1u) << answerName(c.answer) << ": closed early";
        runFor(0.1);
        EXPECT_TRUE(sb.fullScreenOnScreen().empty()) << answerName(c.answer);
        EXPECT_EQ(events, c.after) << answerName(c.answer);
    }
    EXPECT_EQ(world.time().timeScale, 0) << "the kit leaves the time scale alone";
}

TEST_F(AdMobTest, ShowWithoutALoadedAdDoesNothing) {
    auto i = interstitial("i");
    i->show();
    video()->show();
    // Longer than an interstitial stays up, so a late "closed" would also be noticed.
    runFor(3);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(sb.fullScreenOnScreen().empty());
}

TEST_F(AdMobTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        Answer answer;
        std::vector<std::string> events;
    };
    // Only Complete pays, and the reward comes before "closed". A click leaves the app but earns
    // nothing.
    const Case cases[] = {
        {Answer::Complete, {"opening", "started", "rewarded coins", "closed"}},
        {Answer::Skip, {"opening", "started", "closed"}},
        {Answer::Close, {"opening", "started", "closed"}},
        {Answer::Click, {"opening", "started", "leaving", "closed"}},
    };
    for (const Case& c : cases) {
        // The answer is set under "*" and reaches the unit "rv", so it applies without naming the
        // unit.
        sb.setAnswer(Network::AdMob, "*", c.answer);
        auto v = video();
        v->loadAd(kRequest, "rv");
        runFor(0.6);
        ASSERT_TRUE(v->isLoaded());
        events.clear();
        v->show();
        EXPECT_FALSE(v->isLoaded());
        runFor(3);
        EXPECT_EQ(events, c.events) << answerName(c.answer);
    }
}

TEST_F(AdMobTest, TheRewardedVideoIsOneSharedObjectAndALaterLoadReplacesOneInFlight) {
    EXPECT_EQ(RewardBasedVideoAd::instance(), RewardBasedVideoAd::instance());
    auto v = video();
    sb.setFill(Network::AdMob, "bad", false, "nope");
    v->loadAd(kRequest, "bad");
    // At 0.2 seconds the first load is still waiting for its answer. The second load replaces it,
    // so "failed: nope" must not appear even after both delays have passed.
    runFor(0.2);
    v->loadAd(kRequest, "good");
    runFor(1);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    EXPECT_EQ(v->unit(), "good");
}

TEST_F(AdMobTest, CallbacksAreDroppedOnceTheOwnerOrTheAdIsGone) {
    // Three ways to silence a pending load are tried at once: destroying the owner's object,
    // destroying the ad, and letting go of the last reference. All happen before the answer is
    // due.
    adnet::AdOwnerProbe& owner = makeOwner();
    auto a = InterstitialAd::create("i", &owner);
    a->onAdLoaded = record("owned loaded");
    auto d = interstitial("d");
    auto freed = interstitial("f");
    a->loadAd(kRequest);
    d->loadAd(kRequest);
    freed->loadAd(kRequest);
    d->destroy();
    freed.reset();
    world.destroy(owner.gameObject());
    runFor(1);
    EXPECT_TRUE(events.empty());
    // The test still holds this ad, but with its owner gone the answer is dropped altogether, so
    // it does not count as loaded either.
    EXPECT_FALSE(a->isLoaded());
}

TEST_F(AdMobTest, AnAdDestroyedWhileShownStaysUpItsTimeButIsSilent) {
    auto i = interstitial("i");
    i->loadAd(kRequest);
    runFor(0.6);
    events.clear();
    i->show();
    // Destroying a shown ad cuts off its callbacks but not its display: it is still up after 1
    // second and gone by 2.1. Code waiting for "closed" would not hear it.
    i->destroy();
    runFor(1);
    EXPECT_EQ(sb.fullScreenOnScreen().size(), 1u);
    runFor(1.1);
    EXPECT_TRUE(sb.fullScreenOnScreen().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(AdMobTest, ClickingABannerLeavesTheAppAndComesBack) {
    auto b = banner("b");
    b->onAdOpening = record("opening");
    b->onAdLeavingApplication = record("leaving");
    b->onAdClosed = record("closed");
    // A click before the load has no effect, which is why the expected list begins with "loaded"
    // and holds one set of click events.
    b->click();
    b->loadAd(kRequest);
    runFor(0.6);
    b->click();
    runFor(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));
}

}  // namespace
}  // namespace fw::admob
