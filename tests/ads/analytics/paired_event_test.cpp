/*
 * Checks that one paired event is sent to both Facebook and Flurry, with the Facebook half
 * depending on whether its SDK has finished initialising. The tests bring the Facebook kit into a
 * given state with init() and frames, log an event, and compare everything sent in order. When
 * both halves go out, Facebook comes first and carries _valueToSum=1, while Flurry receives the
 * bare name.
 */
#include <string>
#include <vector>

#include "ads/analytics/paired_event.h"
#include "platform/core/registry.h"
#include "tests/ads/analytics/world_fixture.h"

namespace fw::analytics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starting means that init() was called but no frame has run since; one more frame leads to
// Initialised.
enum class FacebookState { NeverStarted, Starting, Initialised };

TEST_F(WorldTest, PairedEventReachesFacebookOnlyOnceItIsInitialised) {
    struct Case {
        const char* label;
        FacebookState state;
        bool facebookHalf;
    };
    const Case cases[] = {{"never started", FacebookState::NeverStarted, false},
                          {"still starting", FacebookState::Starting, false},
                          {"initialised", FacebookState::Initialised, true}};
    // The ad events plus four names that are not in that list, so each name is tried in each of
    // the three states.
    std::vector<std::string_view> names(PairedEventNames::kAdEvents.begin(),
                                        PairedEventNames::kAdEvents.end());
    names.insert(names.end(),
                 {PairedEventNames::OnlineGameXMLAvailable, PairedEventNames::ConsentCheck,
                  PairedEventNames::MainMenuConsentUnCheck, PairedEventNames::RateUsMainMenu});
    for (const auto& c : cases) {
        for (auto name : names) {
            SCOPED_TRACE(std::string(c.label) + ": " + std::string(name));
            // A fresh world per name and state gives kits that were never started and an empty
            // event list.
            World w(configIn(dir));
            if (c.state != FacebookState::NeverStarted) kits(w).facebook().init();
            if (c.state == FacebookState::Initialised) w.frame();
            LogPairedEvent(name);
            const std::string n(name);
            if (c.facebookHalf)
                EXPECT_THAT(sent(w),
                            ElementsAre("facebook:" + n + "{_valueToSum=1}", "flurry:" + n));
            else
                EXPECT_THAT(sent(w), ElementsAre("flurry:" + n));
        }
    }
}

// The Facebook half of the first event is dropped, not delayed: after three frames the SDK is
// ready, yet only the second event shows up there.
TEST_F(WorldTest, NothingIsQueuedForAFacebookSdkThatWasStillStarting) {
    kits().facebook().init();
    LogPairedEvent(PairedEventNames::ADShowAdmob);
    world.runFrames(3);
    ASSERT_TRUE(kits().facebook().isInitialized());
    LogPairedEvent(PairedEventNames::VideoReward);
    EXPECT_THAT(sent(world),
                ElementsAre("flurry:ADShow Admob", "facebook:Video Reward{_valueToSum=1}",
                            "flurry:Video Reward"));
}

// Facebook is never started here, so each call leaves a single Flurry entry and the order is easy
// to read.
TEST_F(WorldTest, PairedEventsKeepTheirCallOrder) {
    LogPairedEvent(PairedEventNames::FirstBanner);
    LogPairedEvent(PairedEventNames::NotATALLBanner);
    LogPairedEvent(PairedEventNames::DirectAdCallingWithoutMopub);
    EXPECT_THAT(sent(world), ElementsAre("flurry:First Banner", "flurry:NotATALL Banner",
                                         "flurry:Direct Ad Calling Without Mopub"));
}

TEST_F(WorldTest, ThePairedEventIsCallableByName) {
    const TypeInfo* type = Registry::get().find("PairedEvent");
    ASSERT_NE(type, nullptr);
    const StaticOpInfo* op = type->staticOp("LogPairedEvent");
    ASSERT_NE(op, nullptr);
    const Value args[] = {Value(std::string("ADShow Gif"))};
    EXPECT_TRUE(op->call(args).ok);
    EXPECT_THAT(sent(world), ElementsAre("flurry:ADShow Gif"));
}

}  // namespace
}  // namespace fw::analytics
