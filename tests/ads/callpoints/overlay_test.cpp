/*
 * Follows the loading overlay from the call that shows it to the moment it hides. CallAdWarning
 * stores the kind, shows the overlay and starts the helper's delayed request; the overlay goes
 * when the controller is asked, when LoadIT is called, or after three real seconds. The tests
 * watch it through the static AdLoadWarning::_instance and set AdDelayValue before each warning.
 * They also tie the level outcome's links to the same overlay and banner steps.
 */
#include <string>

#include "ads/callpoints/ad_calling_helper.h"
#include "ads/callpoints/ad_load_warning.h"
#include "ads/callpoints/ad_loading_dismiss.h"
#include "ads/callpoints/banner_host_steps.h"
#include "ads/links/gameplay_ad_link.h"
#include "platform/core/ui/text.h"
#include "startup/config/ad_ids.h"
#include "tests/ads/callpoints/callpoints_fixture.h"

namespace fw::test {
namespace {

using AdType = AdsMainManagerController::AdType;

class OverlayTest : public CallPointsTest {
  protected:
    // The manager outlives scene changes, and the frame lets its helper register before a test
    // shows the overlay.
    void withAdManager() {
        GameObject& m = objectWith<AdsMainManagerController, AdCallingHelper>("AdManager");
        world().dontDestroyOnLoad(m);
        world().frame();
    }
    static bool shown() {
        // An overlay that was not created yet, or whose reference is empty, counts as hidden.
        AdLoadWarning* o = AdLoadWarning::_instance.get();
        return o && o->gameObject().activeInHierarchy();
    }
    // Real seconds of frames until the overlay is hidden, at most `limit` s; -1 if it stays.
    double secondsUntilHidden(double limit) {
        const double start = world().time().unscaledTime;
        // A frame runs before each look, so the result is above 0 even if the overlay was hidden
        // from the start. Callers should therefore check that it is shown first if that matters.
        while (world().time().unscaledTime - start < limit) {
            world().frame();
            if (!shown()) return world().time().unscaledTime - start;
        }
        return -1;
    }
};

TEST_F(OverlayTest, CallAdWarningShowsTheOverlayAndKeepsTheKind) {
    withAdManager();
    KzvAdSdk::AdIDs::AdDelayValue = "1";
    fw::Ref<AdLoadWarning> overlay = AdLoadWarning::Instance();
    const std::size_t from = mark();
    overlay->CallAdWarning(AdType::EXIT);
    EXPECT_TRUE(shown());
    EXPECT_EQ(overlay->LoadType, AdType::EXIT);
    EXPECT_TRUE(logged("Activing", from));
    EXPECT_TRUE(logged("*************ShowAd**************", from));
    overlay->LoadIT();
    EXPECT_FALSE(shown());
}

TEST_F(OverlayTest, TheLevelOutcomesWarningsShowTheOverlayOfTheirKind) {
    withAdManager();
    KzvAdSdk::AdIDs::AdDelayValue = "1";
    const std::vector<std::pair<GameplayAdLink::Warning, AdType>> cases = {
        {GameplayAdLink::Warning::Gameplay, AdType::GP},
        {GameplayAdLink::Warning::Selection, AdType::SELECTION},
    };
    for (const auto& [warning, type] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        const std::size_t from = mark();
        GameplayAdLink::warn(warning);
        ASSERT_TRUE(shown());
        EXPECT_EQ(AdLoadWarning::_instance->LoadType, type);
        EXPECT_FALSE(logged("Ads Not Initialized", from));
        // Hides the overlay before the next warning; otherwise shown() could pass on what the
        // previous case left behind.
        AdLoadWarning::_instance->LoadIT();
    }
}

TEST_F(OverlayTest, TheLevelOutcomesBannerStepsAreTheBannerHostsSteps) {
    // Compares function addresses: the link must point at the banner host's own function, not at
    // another one with the same effect.
    EXPECT_EQ(GameplayAdLink::hideBigBanner, &banner_host::hideBigBanner);
    EXPECT_EQ(GameplayAdLink::requestSmartBanner, &banner_host::requestSmartBanner);
}

TEST_F(OverlayTest, GoesOnceTheControllerIsAskedAndAtTheLatestAfterThreeRealSeconds) {
    struct Case {
        const char* label;
        bool adManager;
        const char* delay;
        double timeScale;
        double hiddenAfter;  // Real seconds, to within two frames.
    };
    // The expected time is the smaller of the delay and the 3 s limit: 2.5 gives 2.5, 5 gives 3.
    // Without a usable delay or a helper only the limit is left, and it must run at time scale 0
    // too.
    const Case cases[] = {
        {"asked after 1 s", true, "1", 1.0, 1.0},
        {"asked after 2.5 s while paused", true, "2.5", 0.0, 2.5},
        {"asked only after 5 s: the limit", true, "5", 1.0, 3.0},
        {"a delay that is no number", true, "abc", 0.0, 3.0},
        {"no helper to ask", false, "1", 0.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.adManager && !AdCallingHelper::AdCallingHelper_ins) withAdManager();
        // Emptying the static reference stands for a missing helper. This case comes last, since a
        // later case with a manager would find the reference empty and create a second manager.
        if (!c.adManager) AdCallingHelper::AdCallingHelper_ins.reset();
        KzvAdSdk::AdIDs::AdDelayValue = c.delay;
        world().setTimeScale(c.timeScale);
        AdLoadWarning::Instance()->CallAdWarning(AdType::GP);
        const double hidden = secondsUntilHidden(10);
        // This also catches an overlay that stays, because -1 is below each expected time.
        EXPECT_GE(hidden, c.hiddenAfter);
        EXPECT_LE(hidden, c.hiddenAfter + 3.0 / 60);
        EXPECT_EQ(world().time().timeScale, c.timeScale);
        // In the 5 s case the overlay hides at about 3 s while its request is still waiting;
        // running to about 6 s lets that request finish.
        world().runFor(3);  // Whatever is still pending ends before the next case.
    }
}

TEST_F(OverlayTest, AnOverlayShownAgainWatchesAfresh) {
    withAdManager();
    // With no valid delay the controller is not asked, which leaves the time limit as the only
    // thing that can hide the overlay by itself.
    KzvAdSdk::AdIDs::AdDelayValue = "abc";
    AdLoadWarning::Instance()->CallAdWarning(AdType::SELECTION);
    world().runFor(2);
    AdLoadWarning::Instance()->LoadIT();
    AdLoadWarning::Instance()->CallAdWarning(AdType::SELECTION);
    // By now 4 s have passed since the first showing. A watch left over from it would have hidden
    // the overlay 1 s into the second.
    world().runFor(2);
    EXPECT_TRUE(shown());  // Two seconds into its second appearance.
    world().runFor(1.1);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace fw::test
