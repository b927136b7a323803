/*
 * Checks how a banner request picks a network and what happens to a banner already on screen.
 * Load_Banner_Ad tries AdMob and then Audience Network, or follows ban_attempt when the rotation
 * is on, and ends in the built-in banner if neither serves. The tests compare paired events, trace
 * records and the sandbox's screen. The fills call comes before manager(), so that the networks
 * start with the chosen answers. The on-screen flags matter throughout, as a request made while a
 * banner shows is ignored.
 */
#include <string>
#include <vector>

#include "tests/ads/mediation/mediation_fixture.h"

namespace fw::test {
namespace {

using KzvAdSdk::QuorvaneAds;
using ::testing::ElementsAreArray;

using BannerTest = MediationTest;

// Lists the networks whose banners are on screen; a banner that is loaded but hidden does not
// appear here.
std::vector<std::string> bannerNetworks(adnet::Sandbox& s) {
    std::vector<std::string> out;
    for (const auto& b : s.bannersOnScreen())
        out.push_back(std::string(adnet::networkKey(b.network)));
    return out;
}

TEST_F(BannerTest, AdMobFailingAndAudienceNetworkFillingShowsTheAudienceNetworkBanner) {
    // The arguments are AdMob, Audience Network and Unity in that order, so only the second has an
    // ad.
    fills(false, true, false);
    AdsMainManagerController& c = manager();
    const std::size_t events = eventMark();
    c.Load_Banner_Ad();
    EXPECT_THAT(paired(events), ElementsAreArray({"First Banner", "ADShow Banner Facebook"}));
    EXPECT_THAT(lastAsks(), ElementsAreArray({"admob:not ready, requested", "fb:shown"}));
    EXPECT_EQ(traceRecords().back().shown, "fb");
    // The adapter reports the banner as shown at once, but the sandbox is given a moment to put it
    // on screen.
    runReal(0.2);
    EXPECT_THAT(bannerNetworks(sandbox()), ElementsAreArray({"fb"}));
    EXPECT_TRUE(AdsFB_BannerController::instance->is_fb_bannershow);

    // With the banner on screen a request records nothing.
    const std::size_t again = eventMark();
    c.Load_Banner_Ad();
    EXPECT_TRUE(paired(again).empty());
}

TEST_F(BannerTest, NoBannerAnywhereEndsInTheBuiltInBannerUnlessDisabled) {
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    std::size_t events = eventMark();
    c.Load_Banner_Ad();
    EXPECT_THAT(paired(events), ElementsAreArray({"First Banner", "NotATALL Banner"}));
    EXPECT_EQ(traceRecords().back().fallback, "builtin banner");
    // With this flag set the walk still starts, which First Banner proves, but the closing
    // built-in banner is left out.
    QuorvaneAds::AD_DisableStartApp = true;
    events = eventMark();
    c.Load_Banner_Ad();
    EXPECT_THAT(paired(events), ElementsAreArray({"First Banner"}));
}

TEST_F(BannerTest, TheRotationAlternatesBetweenAdMobAndAudienceNetwork) {
    struct Step {
        bool admobLoaded, fbLoaded;
        int banAfter;
        const char* shown;
    };
    struct Case {
        const char* label;
        int start;
        std::vector<Step> steps;
    };
    // The counter picks the network and moves with the result. At 0 or 3 AdMob is tried: success
    // gives 0, failure 1. At 1 Audience Network is tried: success gives 2, failure 3. Failing from
    // 0 thus runs 1, 3, 1.
    const Case cases[] = {
        {"AdMob keeps serving", 0, {{true, false, 0, "admob"}, {true, false, 0, "admob"}}},
        {"AdMob fails: Audience Network next, then AdMob again",
         0,
         {{false, false, 1, ""}, {false, false, 3, ""}, {false, false, 1, ""}}},
        {"from 1 Audience Network serves", 1, {{false, true, 2, "fb"}}},
        {"from 3 AdMob serves", 3, {{true, true, 0, "admob"}}},
    };
    QuorvaneAds::BannerAd_RoundRobin = true;
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        c.ban_attempt = k.start;
        for (const Step& s : k.steps) {
            // The loaded flags are set by hand, because no network fills here and the case alone
            // should decide who is ready.
            c.is_admobbaner = s.admobLoaded;
            c.is_facebookbaner = s.fbLoaded;
            // Both on-screen flags are cleared before each step; a banner left from the previous
            // step would make the request return without a record.
            AdsManagerMainMenu::instance->is_admobban_show = false;
            AdsFB_BannerController::instance->is_fb_bannershow = false;
            c.Load_Banner_Ad();
            EXPECT_EQ(c.ban_attempt, s.banAfter);
            EXPECT_EQ(traceRecords().back().shown, s.shown);
            EXPECT_EQ(traceRecords().back().mode, "banner rotation");
        }
    }
}

TEST_F(BannerTest, HidingDestroysAnAudienceNetworkBannerOnScreenAndLoadsAFreshOne) {
    fills(false, true, false);
    AdsMainManagerController& c = manager();
    c.Load_Banner_Ad();
    runReal(0.2);
    ASSERT_THAT(bannerNetworks(sandbox()), ElementsAreArray({"fb"}));
    c.hide_Banner();
    EXPECT_FALSE(AdsFB_BannerController::instance->is_fb_bannershow);
    runReal(0.2);
    EXPECT_TRUE(bannerNetworks(sandbox()).empty());
    runReal(1);
    EXPECT_TRUE(c.is_facebookbaner);  // The fresh banner has loaded, off screen.
    // Hiding loads a replacement but must not show it; it waits for the next request.
    EXPECT_TRUE(bannerNetworks(sandbox()).empty());
}

}  // namespace
}  // namespace fw::test
