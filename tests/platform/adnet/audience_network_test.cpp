/*
 * Drives the Audience Network ad formats against the ad sandbox and checks which callbacks arrive,
 * in what order and when. A test sets the fill or answer of a placement id, calls loadAd and moves
 * the world's clock with runFor past the 0.5 s default latency; show then puts the ad on the
 * sandbox's list of ads on screen. The hooked callbacks append to the fixture's shared `events`,
 * so a test that is about the show alone clears that list after the load.
 */
#include "platform/adnet/audience_network.h"

#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "tests/platform/adnet/adnet_fixture.h"

namespace fw::audience {
namespace {

using adnet::Answer;
using adnet::Network;

class AudienceTest : public adnet::AdnetTest {
  protected:
    // The hooks are set before the caller gets the ad, so no outcome of loadAd can be missed. The
    // failure hook puts the error text after its word, as in "failed: No Fill 1001".
    std::shared_ptr<InterstitialAd> interstitial(std::string id) {
        auto a = InterstitialAd::create(std::move(id));
        a->interstitialAdDidLoad = record("loaded");
        a->interstitialAdDidFailWithError = recordText("failed");
        a->interstitialAdWillLogImpression = record("impression");
        a->interstitialAdDidClick = record("click");
        a->interstitialAdDidClose = record("close");
        return a;
    }
    std::shared_ptr<RewardedVideoAd> video(std::string id) {
        auto v = RewardedVideoAd::create(std::move(id));
        v->rewardedVideoAdDidLoad = record("loaded");
        v->rewardedVideoAdDidFailWithError = recordText("failed");
        v->rewardedVideoAdWillLogImpression = record("impression");
        v->rewardedVideoAdDidClick = record("click");
        v->rewardedVideoAdComplete = record("complete");
        v->rewardedVideoAdDidClose = record("close");
        return v;
    }
};

TEST_F(AudienceTest, EveryKindLoadsWithFillNoFillOrAMissingPlacement) {
    struct Case {
        std::string id;
        bool fill;
        const char* answer;
    };
    // The empty id fails although its `fill` is true: a missing id is refused whatever the fill
    // setting says.
    const Case cases[] = {
        {"p-fill", true, "loaded"},
        {"p-none", false, "failed: No Fill 1001"},
        {"", true, "failed: Missing ad unit id"},
    };
    for (const Case& c : cases) {
        events.clear();
        if (!c.fill) sb.setFill(Network::AudienceNetwork, c.id, false, "No Fill 1001");
        auto i = interstitial(c.id);
        auto v = video(c.id);
        auto b = AdView::create(c.id, AdSize::BannerHeight50);
        b->adViewDidLoad = record("loaded");
        b->adViewDidFailWithError = recordText("failed");
        auto n = NativeAd::create(c.id);
        n->nativeAdDidLoad = record("loaded");
        n->nativeAdDidFailWithError = recordText("failed");
        i->loadAd();
        v->loadAd();
        b->loadAd();
        n->loadAd();
        // 0.45 s stops just short of the 0.5 s default latency and the next 0.1 s passes it, so an
        // outcome that comes at once or too late fails the test.
        runFor(0.45);
        EXPECT_TRUE(events.empty()) << c.id;
        runFor(0.1);
        // The four formats share one answer, hence four equal strings; a format that reported
        // twice would fail here too.
        EXPECT_EQ(events, std::vector<std::string>(4, c.answer)) << c.id;
        const bool ok = c.fill && !c.id.empty();
        EXPECT_EQ(i->isValid(), ok);
        EXPECT_EQ(v->isLoaded(), ok);
        EXPECT_EQ(b->isLoaded(), ok);
        EXPECT_EQ(n->isValid(), ok);
    }
}

TEST_F(AudienceTest, RewardedVideoCompletesBeforeCloseOnlyWhenWatched) {
    struct Case {
        Answer answer;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {Answer::Complete, {"impression", "complete", "close"}},
        {Answer::Skip, {"impression", "close"}},
        {Answer::Close, {"impression", "close"}},
        {Answer::Click, {"impression", "click", "close"}},
    };
    // With game time stopped the ad must still load, play and close, since the sandbox's delays
    // run on real time.
    world.setTimeScale(0);
    for (const Case& c : cases) {
        sb.setAnswer(Network::AudienceNetwork, "rv", c.answer);
        auto v = video("rv");
        v->loadAd();
        runFor(0.6);
        events.clear();
        ASSERT_TRUE(v->show());
        // The refused second show must leave no trace either: the expected lists below hold a
        // single impression.
        EXPECT_FALSE(v->show()) << "shown twice";
        ASSERT_EQ(sb.fullScreenOnScreen().size(), 1u);
        EXPECT_EQ(sb.fullScreenOnScreen()[0].kind, adnet::FullScreenKind::RewardedVideo);
        // 3 s covers the 2 s default show time and, for Click, the time spent away from the app
        // before the close.
        runFor(3);
        EXPECT_EQ(events, c.events) << answerName(c.answer);
        EXPECT_TRUE(sb.fullScreenOnScreen().empty());
    }
}

TEST_F(AudienceTest, AClickedAdIsRecordedAsLeftTheAppUntilItCloses) {
    // The click comes 1.0 s into the show. The checks below look at 0.5 s (still showing), 1.1 s
    // (left the app) and 1.6 s (closed).
    sb.setAnswer(Network::AudienceNetwork, "i", Answer::Click, 1.0);
    auto i = interstitial("i");
    i->loadAd();
    runFor(0.6);
    i->show();
    runFor(0.5);
    ASSERT_EQ(sb.fullScreenOnScreen().size(), 1u);
    EXPECT_EQ(sb.fullScreenOnScreen()[0].state, adnet::FullScreenState::Showing);
    runFor(0.6);
    ASSERT_EQ(sb.fullScreenOnScreen().size(), 1u);
    EXPECT_EQ(sb.fullScreenOnScreen()[0].state, adnet::FullScreenState::LeftApplication);
    runFor(0.5);
    EXPECT_TRUE(sb.fullScreenOnScreen().empty());
}

TEST_F(AudienceTest, ADisposedOrUnboundInterstitialIsSilent) {
    adnet::AdOwnerProbe& owner = makeOwner();
    auto bound = interstitial("a");
    bound->bind(&owner);
    auto disposed = interstitial("b");
    bound->loadAd();
    disposed->loadAd();
    disposed->dispose();
    // No frame has run since loadAd, so the load is still pending. Removing the owner must silence
    // its outcome just as dispose does for the other ad.
    world.destroy(owner.gameObject());
    runFor(1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(disposed->show());
}

TEST_F(AudienceTest, BannerIsOnScreenOnlyBetweenShowAndHideOrDispose) {
    auto b = AdView::create("ban", AdSize::BannerHeight50);
    b->adViewWillLogImpression = record("impression");
    b->adViewDidClick = record("click");
    EXPECT_FALSE(b->show(0, 0)) << "shown before it loaded";
    b->loadAd();
    runFor(0.6);
    EXPECT_TRUE(sb.bannersOnScreen().empty()) << "a loaded banner waits for show";
    ASSERT_TRUE(b->show(0, 310));
    auto on = sb.bannersOnScreen();
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].network, Network::AudienceNetwork);
    EXPECT_EQ(on[0].format, "height 50");
    EXPECT_EQ(on[0].position, "0,310");
    b->click();
    b->hide();
    // The banner is hidden now, so this click must not be reported; the expected list holds one
    // click.
    b->click();
    // Showing the loaded banner again must not log a second impression.
    b->show(0, 0);
    runFor(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"impression", "click"}));
    // The banner is on screen again at this point, so dispose has to take it down without a hide
    // before it.
    b->dispose();
    EXPECT_TRUE(sb.bannersOnScreen().empty());
}

TEST_F(AudienceTest, LayoutUnitsArePixelsAt160Dpi) {
    world.device().setDpi(320);
    // 720 px * 160 / 320 dpi = 360 units; at 160 dpi the factor is 1 and the number stays 720.
    EXPECT_DOUBLE_EQ(AdUtility::convert(720), 360);
    world.device().setDpi(160);
    EXPECT_DOUBLE_EQ(AdUtility::convert(720), 720);
}

TEST_F(AudienceTest, NativeAdGivesTextsPicturesAndAnImpressionOnceRegistered) {
    auto n = NativeAd::create("nat");
    n->nativeAdDidLoad = record("loaded");
    n->nativeAdWillLogImpression = record("impression");
    n->nativeAdDidClick = record("click");
    EXPECT_EQ(n->iconImage(), nullptr);
    // Registering without objects before the load must give no impression; the single one expected
    // below belongs to the second registration.
    n->registerGameObjectForInteraction({}, {});
    n->loadAd();
    runFor(0.6);
    EXPECT_FALSE(n->title().empty());
    EXPECT_EQ(n->advertiserName(), n->title());
    EXPECT_FALSE(n->body().empty());
    EXPECT_FALSE(n->socialContext().empty());
    EXPECT_FALSE(n->callToAction().empty());
    EXPECT_EQ(n->sponsoredTranslation(), "Sponsored");
    ASSERT_NE(n->iconImage(), nullptr);
    ASSERT_NE(n->coverImage(), nullptr);
    EXPECT_EQ(n->iconImage()->width(), 128);
    EXPECT_EQ(n->coverImage()->width(), 640);
    // Compares the centre of the 128 px icon with its corner, so a picture of one flat colour
    // fails.
    EXPECT_NE(n->iconImage()->getPixel32(64, 64), n->iconImage()->getPixel32(0, 0))
        << "the icon shows something";

    GameObject& media = world.createObject("Media");
    GameObject& cta = world.createObject("Cta");
    // The ad is loaded but has no registered objects yet, so this click is not reported; of the
    // two clicks, the one after the registration reaches `events`.
    n->click();
    n->registerGameObjectForInteraction(&media, &cta);
    EXPECT_EQ(n->mediaView(), ObjectRef(&media));
    // No icon object was handed over, so the icon view stays empty.
    EXPECT_FALSE(n->iconView());
    n->click();
    runFor(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "click"}));
    n->dispose();
    EXPECT_FALSE(n->isValid());
}

}  // namespace
}  // namespace fw::audience
