/*
 * Checks what the Flurry, Firebase and Facebook kits record and in what form. An event goes to the
 * in-memory log and, as one JSON object per line, to the event file, with one common order for all
 * services. Facebook events need a finished initialisation first, while Flurry and Firebase events
 * are recorded without one. The tests compare the log through recorded() or events() and the file
 * through fileLines().
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/platform/analytics/kits_fixture.h"

namespace fw::analytics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using json = nlohmann::json;

TEST_F(KitsTest, FacebookDropsWhatComesBeforeInitialisation) {
    kits.facebook().logAppEvent("early", 1.0);
    kits.facebook().activateApp();
    EXPECT_THAT(events.events(), IsEmpty());
    EXPECT_TRUE(log.contains("Facebook: app event 'early' before the SDK is initialised; dropped"));

    initFacebook();
    kits.facebook().activateApp();
    kits.facebook().logAppEvent("late", 1.0);
    // The early calls are lost for good: initialisation does not replay them, so the list starts
    // with the activation made afterwards.
    EXPECT_THAT(recorded(), ElementsAre("facebook:fb_mobile_activate_app", "facebook:late"))
        << "nothing of the dropped calls was queued";
}

TEST_F(KitsTest, AppEventValueIsRecordedAheadOfItsParameters) {
    initFacebook();
    struct Case {
        std::optional<double> value;
        Params params;
        Params expected;
    };
    // The value becomes a text parameter without needless decimals, 1.0 as "1" and 2.5 as "2.5".
    // Without a value no such entry is added and the parameters stay as given.
    const Case cases[] = {
        {std::nullopt, {}, {}},
        {1.0, {}, {{"_valueToSum", "1"}}},
        {2.5, {{"level", "3"}}, {{"_valueToSum", "2.5"}, {"level", "3"}}},
        {std::nullopt, {{"b", "2"}, {"a", "1"}}, {{"b", "2"}, {"a", "1"}}},
    };
    for (const auto& c : cases) kits.facebook().logAppEvent("e", c.value, c.params);
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(events.events().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(events.events()[i].params, cases[i].expected) << "case " << i;
}

TEST_F(KitsTest, EventsOfAllServicesKeepOneOrderInTheLogAndTheFile) {
    kits.flurry().logEvent("one");
    kits.firebase().logEvent("two", {{"k", "v"}});
    initFacebook();
    // The first two events were logged at game time 0, the next two at 1.25, so the expected lines
    // show that the time is read for each event.
    gameTime = 1.25;
    kits.facebook().logAppEvent("three", 1.0);
    kits.flurry().logEvent("four");
    EXPECT_THAT(recorded(),
                ElementsAre("flurry:one", "firebase:two", "facebook:three", "flurry:four"));

    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 4u);
    // Compared as parsed JSON, so the order of keys in a line doesn't matter. Empty parameters
    // must still be written as an object.
    const json expected[] = {
        {{"service", "flurry"}, {"name", "one"}, {"params", json::object()}, {"gameTime", 0.0}},
        {{"service", "firebase"}, {"name", "two"}, {"params", {{"k", "v"}}}, {"gameTime", 0.0}},
        {{"service", "facebook"},
         {"name", "three"},
         {"params", {{"_valueToSum", "1"}}},
         {"gameTime", 1.25}},
        {{"service", "flurry"}, {"name", "four"}, {"params", json::object()}, {"gameTime", 1.25}},
    };
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(json::parse(lines[i]), expected[i]) << lines[i];
}

TEST_F(KitsTest, TheFileIsAppendedToNeverReplaced) {
    kits.flurry().logEvent("first kits");
    {
        // A second Kits on the same host opens the same file while the first is still alive; its
        // line must land after the existing one.
        Kits again(host());
        again.flurry().logEvent("second kits");
    }
    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[1])["name"], "second kits");
}

TEST_F(KitsTest, NamesThatAreNotUtf8StillMakeParseableLines) {
    // The byte 0xff never occurs in valid UTF-8. The file line must be made valid for JSON, while
    // the in-memory name keeps the byte.
    kits.flurry().logEvent("bad \xff name");
    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(json::accept(lines[0]));
    EXPECT_EQ(events.events()[0].name, "bad \xff name") << "the log keeps what was sent";
}

TEST_F(KitsTest, AnUnwritableFileIsWarnedAboutOnceAndEventsStillRecorded) {
    Host h = host();
    // The parent folders don't exist, so the file can't be opened for writing.
    h.eventFile = (dir / "missing" / "folder" / "analytics.jsonl").string();
    Kits broken(h);
    broken.flurry().logEvent("a");
    broken.flurry().logEvent("b");
    EXPECT_THAT(recorded(), ElementsAre("flurry:a", "flurry:b"));
    int warnings = 0;
    // Adds 1 for each matching line; two events with one warning show that the second failure
    // stays quiet.
    for (const auto& l : log.lines()) warnings += l.text.starts_with("Analytics: cannot write");
    EXPECT_EQ(warnings, 1);
}

TEST_F(KitsTest, FlurrySessionNeedsAKeyButEventsAlwaysGoOut) {
    kits.flurry().logEvent("before start");
    // An empty key is refused with a log line, and a later start with a key still works. Starting
    // a session records no event of its own.
    kits.flurry().start("");
    EXPECT_FALSE(kits.flurry().sessionStarted());
    EXPECT_TRUE(log.contains("Flurry: no API key; the session is not started"));
    kits.flurry().start("FLURRYKEY");
    EXPECT_TRUE(kits.flurry().sessionStarted());
    EXPECT_EQ(kits.flurry().apiKey(), "FLURRYKEY");
    EXPECT_THAT(recorded(), ElementsAre("flurry:before start"));
}

TEST_F(KitsTest, FacebookSettingsStartWithOneEmptyAppId) {
    EXPECT_THAT(kits.facebook().appIds(), ElementsAre(""));
    // appIds() gives access to the kit's own list, and appId() reads its first entry, or an empty
    // string once the list is cleared.
    kits.facebook().appIds()[0] = "1234567890";
    EXPECT_EQ(kits.facebook().appId(), "1234567890");
    kits.facebook().appIds().clear();
    EXPECT_EQ(kits.facebook().appId(), "");
}

}  // namespace
}  // namespace fw::analytics
