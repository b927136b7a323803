/*
 * Checks how level and design calls turn their arguments into Firebase event names and log lines,
 * and how the stored level and consent value are read. The calls are static and act on the current
 * world, whose analytics events are read back with sent() as "service:name" text. The cached
 * consent value belongs to the process and not to a world, so the fixture resets it around each
 * test. The last test reaches the same operations by name through the type registry.
 */
#include <functional>
#include <string>
#include <vector>

#include "ads/analytics/custom_analytics.h"
#include "platform/core/registry.h"
#include "platform/prefs/preferences.h"
#include "tests/ads/analytics/world_fixture.h"

namespace fw::analytics {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class CustomAnalyticsTest : public WorldTest {
  protected:
    // A cached 2 would be returned without a look at the preferences, so a value left by one test
    // would decide the next. At -1 the first call has to read the store.
    CustomAnalyticsTest() { CustomAnalytics::ConsentValue = -1; }
    ~CustomAnalyticsTest() override { CustomAnalytics::ConsentValue = -1; }
};

// Spaces become underscores in the level part, while the level number is sent as given: "Level
// Selection" with "next one" gives level_started_Level_Selection_next one. In the forms with a
// world, the world stays out of the event name and can be seen only in the log.
TEST_F(CustomAnalyticsTest, EachOperationSendsOneFirebaseNameAndItsLogLines) {
    struct Case {
        const char* label;
        std::function<void()> call;
        std::string event;
        // The complete list of log lines the call may write, in order; an extra line fails the
        // case.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"started",
         [] { CustomAnalytics::logLevelStarted("OnPlay", "MainMenu"); },
         "level_started_OnPlay_MainMenu",
         {"level  OnPlay", "Analytics: level_started_OnPlay_MainMenu",
          "Analytics: logLevelStarted:OnPlay:MainMenu"}},
        {"started, spaces: joined in level, kept in levelNo",
         [] { CustomAnalytics::logLevelStarted("Level Selection", "next one"); },
         "level_started_Level_Selection_next one",
         {"level  Level_Selection", "Analytics: level_started_Level_Selection_next one",
          "Analytics: logLevelStarted:Level_Selection:next one"}},
        {"started with world",
         [] { CustomAnalytics::logLevelStarted("My World", "a b", "3"); },
         "level_started_a_b_3",
         {"Analytics: level_started_a_b_3"}},
        {"failed",
         [] { CustomAnalytics::logLevelFailed("Fail", "2"); },
         "level_failed_Fail_2",
         {"Analytics: level_failed_Fail_2"}},
        {"failed with world: world unchanged",
         [] { CustomAnalytics::logLevelFailed("My World", "Big Fail", "2"); },
         "level_failed_Big_Fail_2",
         {"Analytics: level_failed_Big_Fail_2", "Analytics: logLevelFailed:My World:Big_Fail:2"}},
        {"completed",
         [] { CustomAnalytics::logLevelCompleted("Success", "9"); },
         "level_completed_Success_9",
         {"Analytics: level_completed_Success_9"}},
        {"completed with world",
         [] { CustomAnalytics::logLevelCompleted("W", "Success", "9"); },
         "level_completed_Success_9",
         {"Analytics: level_completed_Success_9"}},
        {"design event, every space replaced",
         [] { CustomAnalytics::logDesignEvent(" shop  opened "); },
         "_shop__opened_",
         {"Analytics: _shop__opened_"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case gets its own world, so events cannot carry over from the case before. The
        // calls take no world argument, and the checks on w rely on them reaching this newest
        // world although the fixture's own is still alive.
        World w(configIn(dir));
        // Taken after the world is built, so that lines logged during its construction are left
        // out of the comparison.
        const std::size_t from = w.log().lines().size();
        c.call();
        EXPECT_THAT(sent(w), ElementsAre("firebase:" + c.event))
            << "no parameters, no other service";
        std::vector<std::string> lines;
        for (std::size_t i = from; i < w.log().lines().size(); ++i)
            lines.push_back(w.log().lines()[i].text);
        EXPECT_THAT(lines, ElementsAreArray(c.lines));
    }
}

// The level comes from the "CurrentLevel" preference and falls back to "0" when the key is absent
// or holds text instead of an integer. A stored 7 therefore ends up in level_started_Pause_7, and
// a stored "5" in level_started_Pause_0.
TEST_F(CustomAnalyticsTest, GameplayEventsCarryTheStoredCurrentLevel) {
    struct Case {
        const char* label;
        std::function<void(Preferences&)> store;
        std::string levelNo;
    };
    const Case cases[] = {
        {"absent", [](Preferences&) {}, "0"},
        {"stored 7", [](Preferences& p) { p.setInt("CurrentLevel", 7); }, "7"},
        {"stored as text", [](Preferences& p) { p.setString("CurrentLevel", "5"); }, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // One world serves all cases here, so both the preferences and the recorded events have to
        // be emptied; otherwise the 7 or the earlier events would leak into the next case.
        world.prefs().deleteAll();
        world.analytics() = {};
        c.store(world.prefs());
        EXPECT_EQ(storedCurrentLevel(), c.levelNo);
        CustomAnalytics::logLevelStarted("Pause", storedCurrentLevel());
        CustomAnalytics::logLevelCompleted("Success", storedCurrentLevel());
        CustomAnalytics::logLevelFailed("Fail", storedCurrentLevel());
        EXPECT_THAT(sent(world), ElementsAre("firebase:level_started_Pause_" + c.levelNo,
                                             "firebase:level_completed_Success_" + c.levelNo,
                                             "firebase:level_failed_Fail_" + c.levelNo));
    }
}

// Below 2 the value is read from the preferences on every call, so a change from 0 to 1 to 2 is
// noticed each time. Once 2 has been read it is kept, and the 0 stored afterwards is ignored until
// ConsentValue is reset.
TEST_F(CustomAnalyticsTest, ConsentValueIsReadAgainUntilItReachesTwo) {
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 0) << "absent key";
    world.prefs().setInt("ConsentValue", 1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);
    world.prefs().setInt("ConsentValue", 2);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);
    world.prefs().setInt("ConsentValue", 0);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 2) << "cached from 2 on";
    EXPECT_EQ(CustomAnalytics::ConsentValue, 2);
}

TEST_F(CustomAnalyticsTest, HarnessCallsPickTheFormByArgumentCount) {
    const TypeInfo* type = Registry::get().find("CustomAnalytics");
    ASSERT_NE(type, nullptr);
    // An unknown operation records a test failure and returns a failed result instead of
    // dereferencing null, so the remaining calls still run.
    auto call = [&](const char* op, std::vector<Value> args) {
        const StaticOpInfo* info = type->staticOp(op);
        EXPECT_NE(info, nullptr) << op;
        return info ? info->call(args) : CallResult{false, "missing", {}};
    };
    const std::size_t from = world.log().lines().size();
    EXPECT_TRUE(call("logLevelStarted", {std::string("On Play"), std::string("MainMenu")}).ok);
    // Three arguments select the form with a world, so "W" is missing from the event name; with
    // two arguments the first would have been taken as the level.
    EXPECT_TRUE(
        call("logLevelFailed", {std::string("W"), std::string("Fail"), std::string("1")}).ok);
    EXPECT_TRUE(call("logLevelCompleted", {std::string("Success"), std::string("4")}).ok);
    EXPECT_TRUE(call("logDesignEvent", {std::string("a b")}).ok);
    EXPECT_THAT(sent(world), ElementsAre("firebase:level_started_On_Play_MainMenu",
                                         "firebase:level_failed_Fail_1",
                                         "firebase:level_completed_Success_4", "firebase:a_b"));
    // The world appears in this log line, which confirms that the three-argument form was the one
    // called.
    EXPECT_TRUE(world.log().contains("Analytics: logLevelFailed:W:Fail:1", from));

    world.prefs().setInt("ConsentValue", 1);
    CallResult consent = call("getConsentValue", {});
    ASSERT_TRUE(consent.ok);
    // The integer result travels as a 64-bit value, so it has to be asked for with that type.
    const auto* value = consent.value.as<std::int64_t>();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, 1);
}

}  // namespace
}  // namespace fw::analytics
