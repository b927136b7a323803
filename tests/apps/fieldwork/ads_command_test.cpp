/*
 * Drives the `ads` script command through a real session and reads back what it changed. Script
 * text is parsed and run against one world, after which the tests look at the sandbox's settings
 * for a unit, the error report, or the JSON state dump. World, report and session last for the
 * whole test, so settings made by one run() still hold in the next.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "apps/fieldwork/harness/session.h"
#include "apps/fieldwork/harness/state_dump.h"
#include "platform/adnet/admob.h"
#include "platform/adnet/audience_network.h"
#include "platform/adnet/sandbox.h"
#include "platform/core/world.h"

namespace fw::harness {
namespace {

using adnet::Answer;
using adnet::Network;

class AdsCommandTest : public ::testing::Test {
  protected:
    // The session is built from world_ and report_, so both must stay declared before it: members
    // are constructed in declaration order.
    AdsCommandTest() : session_(world_, report_) {}

    ExitStatus run(const std::string& text) {
        ScriptSyntaxError error;
        auto script = parseScript(text, "t.fws", error);
        EXPECT_TRUE(script) << error.why;
        // A text that does not parse also ends as kScriptError, but it fails the test through the
        // check above. The bad forms below must therefore parse and be refused only when run.
        return script ? session_.run(*script) : kScriptError;
    }
    adnet::UnitSettings settings(Network n, const char* unit) {
        return adnet::sandbox(world_).settings(n, unit);
    }

    World world_;
    std::ostringstream report_;
    Session session_;
};

TEST_F(AdsCommandTest, SetsEachNetworksUnitsForTheRun) {
    ASSERT_EQ(run("ads admob * nofill \"No fill at all\"\n"
                  "ads admob ca-app-pub-1 fill\n"
                  "ads fb VID_1 latency 1.5s\n"
                  "ads fb * answer skip\n"
                  "ads unityad rewardedVideo answer click 4s\n"
                  "ads unityad video nofill\n"),
              kPassed)
        << report_.str();
    EXPECT_FALSE(settings(Network::AdMob, "other").fill);
    EXPECT_EQ(settings(Network::AdMob, "other").noFillError, "No fill at all");
    // The unit's own line wins over the "*" line for the same network.
    EXPECT_TRUE(settings(Network::AdMob, "ca-app-pub-1").fill);
    EXPECT_DOUBLE_EQ(settings(Network::AudienceNetwork, "VID_1").latency, 1.5);
    // Only VID_1 was given a latency, so VID_2 keeps the default of half a second while still
    // taking its answer from "*".
    EXPECT_DOUBLE_EQ(settings(Network::AudienceNetwork, "VID_2").latency, 0.5);
    EXPECT_EQ(settings(Network::AudienceNetwork, "VID_2").answer, Answer::Skip);
    EXPECT_EQ(settings(Network::UnityAds, "rewardedVideo").answer, Answer::Click);
    // The time after the answer sets how long the ad stays up.
    EXPECT_DOUBLE_EQ(settings(Network::UnityAds, "rewardedVideo").showSeconds, 4);
    // With no text after nofill, the default error is used.
    EXPECT_EQ(settings(Network::UnityAds, "video").noFillError, adnet::kDefaultNoFillError);
}

TEST_F(AdsCommandTest, BadFormsAreScriptErrors) {
    struct Case {
        const char* line;
        const char* why;
    };
    // Two refusals are easy to miss: a duration in frames such as 30f is not accepted as a
    // latency, and a quoted "skip" is not the same as the bare word.
    const Case cases[] = {
        {"ads chartboost * fill", "unknown network 'chartboost'"},
        {"ads admob *", "missing argument"},
        {"ads admob * fill now", "too many arguments"},
        {"ads admob * refill", "unknown setting 'refill'"},
        {"ads fb x latency soon", "usage: ads"},
        {"ads fb x latency 30f", "give seconds, not frames"},
        {"ads fb x answer watch", "unknown answer 'watch'"},
        {"ads fb x answer \"skip\"", "unknown answer 'skip'"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, or a message from an earlier line could satisfy the search.
        report_.str("");
        EXPECT_EQ(run(c.line), kScriptError) << c.line;
        EXPECT_NE(report_.str().find(c.why), std::string::npos) << c.line << "\n" << report_.str();
    }
}

TEST_F(AdsCommandTest, TheDumpListsBannersAndFullScreenAdsOnScreen) {
    auto banner =
        admob::BannerView::create("ban", admob::AdSize::SmartBanner, admob::AdPosition::Bottom);
    auto video = audience::RewardedVideoAd::create("rv");
    // Set before the video loads and shows, so the ad is clicked partway through.
    ASSERT_EQ(run("ads fb rv answer click\n"), kPassed) << report_.str();
    banner->loadAd(admob::AdRequest::Builder().build());
    video->loadAd();
    // One second is longer than the default latency of 0.5, so both ads have loaded by the time
    // the video is shown.
    ASSERT_EQ(run("run 1s\n"), kPassed);
    ASSERT_TRUE(video->show());
    // Stops while the click has the player out of the game. One more second, 3.2 after the show,
    // and the ad is gone from the dump.
    ASSERT_EQ(run("run 2.2s\n"), kPassed);

    auto ads = stateJson(world_)["adNetworks"];
    ASSERT_EQ(ads["banners"].size(), 1u);
    EXPECT_EQ(ads["banners"][0]["network"], "admob");
    EXPECT_EQ(ads["banners"][0]["unit"], "ban");
    EXPECT_EQ(ads["banners"][0]["format"], "smart");
    EXPECT_EQ(ads["banners"][0]["position"], "bottom");
    ASSERT_EQ(ads["fullScreen"].size(), 1u);
    EXPECT_EQ(ads["fullScreen"][0]["network"], "fb");
    EXPECT_EQ(ads["fullScreen"][0]["kind"], "rewarded video");
    EXPECT_EQ(ads["fullScreen"][0]["state"], "left application");

    ASSERT_EQ(run("run 1s\n"), kPassed);
    EXPECT_TRUE(stateJson(world_)["adNetworks"]["fullScreen"].empty());
}

}  // namespace
}  // namespace fw::harness
