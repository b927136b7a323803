/*
 * Drives a delayed ad request from its text setting to the controller. ParseDelay turns the text
 * in AdDelayValue into seconds, and ShowAd on the helper waits that long in unscaled time before
 * asking for the given kind. The tests judge the outcome by log lines, the static AskedCount and
 * the shared trace records, taking a mark first so that older lines don't count. A helper needs
 * one frame before AdCallingHelper_ins can be used. The last tests leave out the controller, or
 * the helper as well.
 */
#include <cmath>
#include <optional>
#include <string>

#include "ads/callpoints/ad_calling.h"
#include "ads/callpoints/ad_calling_helper.h"
#include "ads/mediation/mediation_trace.h"
#include "startup/config/ad_ids.h"
#include "tests/ads/callpoints/callpoints_fixture.h"

namespace fw::test {
namespace {

using AdType = AdsMainManagerController::AdType;

TEST(AdDelayText, ReadsPlainDecimalsOnly) {
    struct Case {
        std::optional<std::string> text;
        std::optional<double> seconds;
    };
    // The whole text must be a decimal number; blanks around it are allowed and a negative value
    // becomes 0. The C function strtod would accept 0x10, inf and nan, and would read 2.5 from
    // 2.5s, so these rows pin a stricter rule. 1e999 is beyond the range of a double.
    const Case cases[] = {
        {"1", 1.0},
        {"2.5", 2.5},
        {" 2.5\t", 2.5},
        {"+0.25", 0.25},
        {".5", 0.5},
        {"3.", 3.0},
        {"1e1", 10.0},
        {"0", 0.0},
        {"-1", 0.0},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {std::nullopt, std::nullopt},
        {"2.5s", std::nullopt},
        {"1,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
        {"1e", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        // Two optionals are equal when both are empty or both hold equal values, so a delay of 0
        // and no delay stay distinct.
        EXPECT_EQ(AdCallingHelper::ParseDelay(c.text), c.seconds);
    }
}

class DelayedCallTest : public CallPointsTest {
  protected:
    DelayedCallTest() {
        fw::clearTrace();
        objectWith<AdsMainManagerController, AdCallingHelper>("AdManager");
        world().frame();  // The helper registers itself when it starts.
    }
    ~DelayedCallTest() override { fw::clearTrace(); }

    // Frames run until `line` is logged, at most `limit` frames; -1 when it never is.
    int framesUntil(const std::string& line, int limit) {
        // The mark is taken after the caller's ShowAd, so a line logged inside ShowAd itself is
        // not found: even a delay of 0 has to reach the controller in a later frame.
        const std::size_t from = mark();
        for (int f = 1; f <= limit; ++f) {
            world().frame();
            if (logged(line, from)) return f;
        }
        return -1;
    }
};

TEST_F(DelayedCallTest, AsksTheControllerAfterTheDelayOfRealTimeAlsoWhilePaused) {
    struct Case {
        const char* delay;
        double timeScale;
    };
    // These pairs tell real time from scaled time. At scale 0.25 a scaled wait of 0.5 would last 2
    // real seconds, and at scale 0 it would not end, so framesUntil would return -1.
    const Case cases[] = {{"2.5", 1.0}, {"2.5", 0.0}, {"1", 0.0}, {"0.5", 0.25}, {"0", 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.delay) + " at time scale " + std::to_string(c.timeScale));
        KzvAdSdk::AdIDs::AdDelayValue = c.delay;
        world().setTimeScale(c.timeScale);
        const double before = world().time().unscaledTime;
        AdCallingHelper::AdCallingHelper_ins->ShowAd(AdType::GP);
        const int frames = framesUntil(kAskedGP, 600);
        ASSERT_GT(frames, 0);
        const double waited = world().time().unscaledTime - before;
        const double delay = std::stod(c.delay);
        EXPECT_GE(waited, delay - 1e-9);
        // Two frames of a sixtieth of a second are allowed on top of the delay; 1e-9 absorbs
        // rounding in the summed frame times.
        EXPECT_LE(waited, delay + 2.0 / 60 + 1e-9);
        EXPECT_EQ(world().time().timeScale, c.timeScale);
    }
    world().setTimeScale(1);
}

TEST_F(DelayedCallTest, EachKindReachesItsOwnControllerOperation) {
    KzvAdSdk::AdIDs::AdDelayValue = "0";
    const std::pair<AdType, const char*> cases[] = {
        {AdType::EXIT, "EXIT"}, {AdType::SELECTION, "SELECTION"}, {AdType::GP, "GP"}};
    std::uint64_t asked = AdCallingHelper::AskedCount;
    for (const auto& [type, name] : cases) {
        SCOPED_TRACE(name);
        const std::size_t from = mark();
        AdCallingHelper::AdCallingHelper_ins->ShowAd(type);
        world().runFrames(2);
        EXPECT_EQ(AdCallingHelper::AskedCount, ++asked);
        EXPECT_TRUE(logged(
            std::string("*************Load_Instertitial from Helper  ") + name + "  **************",
            from));
        auto last = fw::lastTraceRecords(1);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_EQ(last[0].placement, name);
    }
}

TEST_F(DelayedCallTest, ADelayThatIsNoNumberAsksNothing) {
    for (const char* delay : {"abc", "", "1,5"}) {
        SCOPED_TRACE(delay);
        KzvAdSdk::AdIDs::AdDelayValue = delay;
        const std::size_t from = mark();
        const std::size_t records = fw::traceRecords().size();
        AdCallingHelper::AdCallingHelper_ins->ShowAd(AdType::GP);
        runReal(5);
        // This line proves that ShowAd ran. The absence of the next one shows that no wait
        // completed, so bad text is not treated as a delay of 0.
        EXPECT_TRUE(logged("*************AdCalled**************", from));
        EXPECT_FALSE(
            logged("*************WaitForSecondsRealtime Completed for ad**************", from));
        EXPECT_FALSE(logged(kAskedGP, from));
        EXPECT_EQ(AdCallingHelper::AskedCount, 0u);
        EXPECT_EQ(fw::traceRecords().size(), records);
    }
}

TEST_F(DelayedCallTest, APendingCallOnThePersistentHelperSurvivesASceneChange) {
    KzvAdSdk::AdIDs::AdDelayValue = "1";
    world().dontDestroyOnLoad(AdCallingHelper::AdCallingHelper_ins->gameObject());
    AdCallingHelper::AdCallingHelper_ins->ShowAd(AdType::SELECTION);
    world().loadScene("5");
    // The search begins after the scene change, so the line must come from the wait started in the
    // old scene. 120 frames are about 2 s, ample for a delay of 1 s.
    EXPECT_GT(
        framesUntil("*************Load_Instertitial from Helper  SELECTION  **************", 120),
        0);
}

class MissingPiecesTest : public CallPointsTest {};

TEST_F(MissingPiecesTest, WithoutHelperOrControllerTheCallLogsAndEnds) {
    KzvAdSdk::AdIDs::AdDelayValue = "0";
    AdCalling::showAd(AdType::GP);
    EXPECT_EQ(count("Ads Not Initialized"), 1);

    objectWith<AdCallingHelper>("HelperOnly");
    world().frame();
    const std::size_t from = mark();
    AdCalling::showAd(AdType::GP);
    world().runFrames(2);
    EXPECT_TRUE(logged(kAskedGP, from));
    EXPECT_EQ(count("Ads Not Initialized", from), 1);
    // An ask counts even when no controller receives it, while the earlier call without a helper
    // added nothing.
    EXPECT_EQ(AdCallingHelper::AskedCount, 1u);
}

TEST_F(MissingPiecesTest, HideBigBannerClearsThePanelFlagWithOrWithoutABigBanner) {
    // No frame has run, so the helper is reached through its component instead of
    // AdCallingHelper_ins.
    auto& helper = *objectWith<AdCallingHelper>("Helper").getComponent<AdCallingHelper>();
    AdCallingHelper::PanelActivate = true;
    helper.HideBigBanner();
    EXPECT_FALSE(AdCallingHelper::PanelActivate);
    EXPECT_EQ(count("Ads Not Initialized"), 0);
}

}  // namespace
}  // namespace fw::test
