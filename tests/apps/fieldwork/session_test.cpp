#include "apps/fieldwork/harness/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "apps/fieldwork/autopilot/level_player.h"
#include "apps/fieldwork/harness/state_dump.h"
#include "platform/core/register.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"

namespace fw {

// Components only these tests use: what a button, an input reader, a tracker and a class with
// class-wide state look like to the harness.
class HarnessTapTarget : public Component {
  public:
    void click() { world().log().info(gameObject().name() + ": tapped"); }
};
FW_REGISTER(HarnessTapTarget, "HarnessTapTarget") {
    r.op("click", &HarnessTapTarget::click);
}

class HarnessInputProbe : public Component {
  public:
    int buttonFrames = 0;
    int keyFrames = 0;
    float maxAxis = 0;
    float axis = 0;
    void onUpdate() override {
        Input& in = world().input();
        if (in.getButton("Mount")) ++buttonFrames;
        if (in.getKey("space")) ++keyFrames;
        axis = in.getAxis("Horizontal");
        maxAxis = std::max(maxAxis, axis);
    }
};
FW_REGISTER(HarnessInputProbe, "HarnessInputProbe") {
    r.field("buttonFrames", &HarnessInputProbe::buttonFrames);
    r.field("keyFrames", &HarnessInputProbe::keyFrames);
    r.field("maxAxis", &HarnessInputProbe::maxAxis);
    r.field("axis", &HarnessInputProbe::axis);
}

class HarnessTracker : public Component {
  public:
    void Send(std::string name) { world().analytics().record({"firebase", name, {}}); }
};
FW_REGISTER(HarnessTracker, "HarnessTracker") {
    r.op("Send", &HarnessTracker::Send);
}

struct HarnessTally {
    static int total;
    static void Add(int n) { total += n; }
};
int HarnessTally::total = 0;
FW_REGISTER(HarnessTally, "HarnessTally") {
    r.staticField("total", &HarnessTally::total);
    r.staticOp("Add", &HarnessTally::Add);
}

namespace harness {
namespace {

class DataDir {
  public:
    DataDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fw-harness-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~DataDir() { std::filesystem::remove_all(path); }
    std::string path;
};

WorldConfig testConfig(const std::string& data) {
    WorldConfig c;
    c.contentDir = std::string(FW_CONTENT_DIR) + "/../tests/scenarios/content";
    c.dataDir = data;
    return c;
}

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() : world_(testConfig(dir_.path)), session_(world_, report_) {}

    ExitStatus run(const std::string& text) {
        ScriptSyntaxError error;
        auto script = parseScript(text, "t.fws", error);
        EXPECT_TRUE(script) << error.why;
        return script ? session_.run(*script) : kScriptError;
    }
    std::string report() const { return report_.str(); }

    DataDir dir_;
    World world_;
    std::ostringstream report_;
    Session session_;
};

TEST_F(SessionTest, ExpectLogMatchesLinesInOrderEachOnce) {
    EXPECT_EQ(run("load lifecycle\n"
                  "expect log \"Probe: created\"\n"
                  "expect log \"Probe: started\"\n"
                  "expect nolog \"Probe: created\"\n"
                  "expect log \"Probe: created\"\n"),
              kExpectFailed);
    EXPECT_NE(report().find("t.fws:5: expectation failed"), std::string::npos) << report();
    EXPECT_NE(report().find("expected: log line \"Probe: created\""), std::string::npos);
}

TEST_F(SessionTest, ExpectLogFailsForLinesBeforeTheLastMatch) {
    EXPECT_EQ(run("load lifecycle\n"
                  "expect log \"Probe: started\"\n"
                  "expect log \"Probe: enabled\"\n"),
              kExpectFailed);
    EXPECT_NE(report().find("t.fws:3:"), std::string::npos) << report();
}

TEST_F(SessionTest, ScriptErrorsExitWithTwoAndSayWhy) {
    struct Case {
        const char* script;
        const char* why;
    };
    const Case cases[] = {
        {"load nowhere", "not in the build list"},
        {"load broken", "unknown component type 'NoSuchComponent'"},
        {"load lifecycle\ncall NoType.Go", "unknown type 'NoType'"},
        {"load lifecycle\nset DebugLog.nope 1", "DebugLog has no field 'nope'"},
        {"load lifecycle\ncall DebugLog.Nope", "DebugLog has no operation 'Nope'"},
        {"call DebugLog.Log \"x\"", "no live component of type DebugLog"},
        {"load lifecycle\ncall Nowhere:DebugLog.Log \"x\"", "no object at Nowhere"},
        {"load lifecycle\ncall Probe:DebugLog.Log \"x\"", "Probe has no DebugLog"},
        {"load lifecycle\ncall Greeter:DebugLog.Log 5", "argument 1: expected string"},
        {"load lifecycle\nset Greeter:DebugLog.startMessage 5", "takes string"},
        {"load lifecycle\nset Switch:ActiveSwitch.target @Nowhere", "no object at Nowhere"},
        {"load lifecycle\nset ActiveSwitch 1", "expected [PATH:]TYPE.NAME"},
        {"load lifecycle\nclick Probe", "has no component with a click operation"},
        {"click Nowhere", "no object at Nowhere"},
        {"run 5", "needs a unit"},
        {"run until log \"x\" in 5s", "usage: run DURATION"},
        {"expect frobnicate", "unknown expectation 'frobnicate'"},
        {"expect active Probe maybe", "true|false"},
        {"pref set k int 1.5", "not a 32-bit integer"},
        {"pref set k bool 1", "unknown preference type 'bool'"},
        {"spawn NoSuchTemplate", "template 'NoSuchTemplate' cannot be spawned"},
        {"device platform ios", "unknown platform 'ios'"},
        {"device screen 0 100", "whole numbers of pixels"},
        {"timescale -1", "non-negative"},
        {"dump /nonexistent-dir/x.json", "cannot be written"},
    };
    for (const Case& c : cases) {
        DataDir dir;
        World world(testConfig(dir.path));
        std::ostringstream report;
        Session session(world, report);
        ScriptSyntaxError error;
        auto script = parseScript(c.script, "t.fws", error);
        ASSERT_TRUE(script) << c.script;
        EXPECT_EQ(session.run(*script), kScriptError) << c.script;
        EXPECT_NE(report.str().find(c.why), std::string::npos)
            << c.script << "\nreport: " << report.str();
    }
}

// This binary has the engine and the harness without the game's classes: to the autopilot a
// build whose game lacks what it reads. Both ways to start it stop before playing and name the
// first thing missing.
TEST_F(SessionTest, TheAutopilotRefusesAGameWithoutTheNamesItReads) {
    ASSERT_EQ(Registry::get().find("Level_Manager"), nullptr) << "the game is linked in";
    const std::string missing =
        "the autopilot reads class Level_Manager, which this build does not register";
    EXPECT_EQ(run("autoplay"), kScriptError);
    EXPECT_NE(report().find("script error: " + missing), std::string::npos) << report();

    std::ostringstream out, err;
    EXPECT_EQ(autopilot::autoplayLevels(world_, std::nullopt, out, err), 2);
    EXPECT_EQ(err.str().rfind("fieldwork: autoplay: " + missing, 0), 0u) << err.str();
    EXPECT_EQ(out.str(), "");
}

TEST_F(SessionTest, AScriptThatIsNoReadableFileIsAScriptError) {
    DataDir dir;
    std::filesystem::create_directories(dir.path + "/folder.fws");
    for (const std::string& path : {dir.path + "/folder.fws", dir.path + "/missing.fws"}) {
        World world(testConfig(dir.path));
        std::ostringstream report;
        Session session(world, report);
        EXPECT_EQ(session.runFile(path), kScriptError) << path;
        EXPECT_EQ(report.str(), path + ": script error: the script cannot be read\n");
    }
}

TEST_F(SessionTest, UnknownCommandsFailBeforeAnyLineRuns) {
    EXPECT_EQ(run("pref set coins int 1\nspwan Crate\n"), kScriptError);
    EXPECT_NE(report().find("t.fws:2: script error: unknown command 'spwan'"), std::string::npos)
        << report();
    EXPECT_FALSE(world_.prefs().hasKey("coins"));
}

TEST_F(SessionTest, ClickCallsTheClickOperationOfALiveComponent) {
    GameObject& button = world_.createObject("Button");
    button.addComponent<HarnessTapTarget>();
    EXPECT_EQ(run("click Button\nexpect log \"Button: tapped\""), kPassed) << report();
    button.setActive(false);
    EXPECT_EQ(run("click Button"), kScriptError);
    EXPECT_NE(report().find("Button is not active"), std::string::npos) << report();
}

TEST_F(SessionTest, InputIsHeldForItsDurationThenReleased) {
    world_.createObject("Reader").addComponent<HarnessInputProbe>();
    EXPECT_EQ(run("press Mount 3f\n"
                  "key space 2f\n"
                  "axis Horizontal 0.5 1f\n"
                  "run 3f\n"
                  "expect value HarnessInputProbe.buttonFrames 3\n"
                  "expect value HarnessInputProbe.keyFrames 2\n"
                  "expect value HarnessInputProbe.maxAxis 0.5\n"
                  "expect value HarnessInputProbe.axis 0\n"
                  "press Mount\n"
                  "run 2f\n"
                  "expect value HarnessInputProbe.buttonFrames 4\n"),
              kPassed)
        << report();
}

TEST_F(SessionTest, ClassWideFieldsAndOperations) {
    HarnessTally::total = 0;
    EXPECT_EQ(run("set HarnessTally.total 4\n"
                  "call HarnessTally.Add 3\n"
                  "expect value HarnessTally.total 7\n"
                  "expect value HarnessTally.total between 6.5 7.5\n"
                  "expect value HarnessTally.total between 8 9\n"),
              kExpectFailed);
    EXPECT_NE(report().find("t.fws:5:"), std::string::npos) << report();
    EXPECT_NE(report().find("found:    7"), std::string::npos) << report();
}

TEST_F(SessionTest, ExpectEventConsumesEachEventOnce) {
    world_.createObject("Tracker").addComponent<HarnessTracker>();
    EXPECT_EQ(run("call HarnessTracker.Send \"level_start\"\n"
                  "call HarnessTracker.Send \"level_end\"\n"
                  "expect event level_start\n"
                  "expect event level_end\n"
                  "expect event level_start\n"),
              kExpectFailed);
    EXPECT_NE(report().find("t.fws:5:"), std::string::npos) << report();
}

TEST_F(SessionTest, RunUntilLogStopsAtTheLineOrFailsAtTheBudget) {
    EXPECT_EQ(run("load lifecycle\n"
                  "call GameTimer:LifecycleProbe.StartWait 2\n"
                  "run until log \"GameTimer: waited\" within 3s\n"),
              kPassed)
        << report();
    EXPECT_LT(world_.time().unscaledTime, 2.2);
    EXPECT_EQ(run("call GameTimer:LifecycleProbe.StartWait 2\n"
                  "run until log \"GameTimer: waited\" within 1s\n"),
              kExpectFailed);
    EXPECT_NE(report().find("not logged in that time"), std::string::npos) << report();
}

TEST_F(SessionTest, ReferenceFieldsReadAsPathsAndNone) {
    EXPECT_EQ(run("load lifecycle\n"
                  "expect value Switch:ActiveSwitch.target @Parent\n"
                  "set Switch:ActiveSwitch.target none\n"
                  "expect value Switch:ActiveSwitch.target none\n"
                  "set Switch:ActiveSwitch.target @Parent/Child\n"
                  "expect value Switch:ActiveSwitch.target Parent/Child\n"
                  "expect value Switch:ActiveSwitch.target @Probe\n"),
              kExpectFailed);
    EXPECT_NE(report().find("t.fws:7:"), std::string::npos) << report();
    EXPECT_NE(report().find("found:    Parent/Child"), std::string::npos) << report();
}

TEST_F(SessionTest, ExpectPositionComparesWorldPositionsWithinATolerance) {
    ASSERT_EQ(run("load lifecycle"), kPassed);
    world_.find("Parent")->transform().setPosition({1, 2, 3});
    world_.find("Parent/Child")->transform().setLocalPosition({0, 0, 1});
    struct Case {
        const char* line;
        ExitStatus status;
    };
    const Case cases[] = {
        {"expect position Parent/Child [1, 2, 4]", kPassed},
        {"expect position Parent/Child [1, 2, 3]", kExpectFailed},
        {"expect position Parent/Child [1, 2, 3.5] within 0.6", kPassed},
        {"expect position Parent/Child [1, 2, 3.5] within 0.4", kExpectFailed},
        {"expect position Parent/Child @Parent within 1", kPassed},
        {"expect position Parent @Parent/Child", kExpectFailed},
        {"expect position Nowhere [0, 0, 0]", kExpectFailed},
        {"expect position Parent [1, 2]", kScriptError},
        {"expect position Parent [1, 2, 3] near 1", kScriptError},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.line), c.status) << c.line;
    EXPECT_NE(report().find("found:    [1, 2, 4]"), std::string::npos) << report();
}

TEST_F(SessionTest, ObservingMissingObjectsFailsTheExpectation) {
    EXPECT_EQ(run("load lifecycle\nexpect active Nowhere false"), kExpectFailed);
    EXPECT_EQ(run("expect value Nowhere:DebugLog.startMessage x"), kExpectFailed);
}

TEST_F(SessionTest, PreferencesByTypeAndAbsence) {
    EXPECT_EQ(run("pref set n int 3\n"
                  "pref set f float 0.1\n"
                  "pref set s string \"3\"\n"
                  "expect pref n 3\n"
                  "expect pref f 0.1\n"
                  "expect pref s \"3\"\n"
                  "expect pref gone none\n"
                  "expect pref n 4\n"),
              kExpectFailed);
    EXPECT_NE(report().find("t.fws:8:"), std::string::npos) << report();
    EXPECT_EQ(world_.prefs().getInt("n"), 3);
}

TEST_F(SessionTest, DumpListsStateAndBoundsTheObjects) {
    ASSERT_EQ(run("load lifecycle\n"
                  "pref set coins int 9\n"
                  "call Greeter:DebugLog.LogWarning \"careful\""),
              kPassed)
        << report();
    auto all = stateJson(world_);
    std::size_t total = all["objects"].size();
    ASSERT_GT(total, 2u);
    EXPECT_EQ(all["objectsSkipped"], 0u);
    EXPECT_EQ(all["scenes"]["active"]["name"], "lifecycle");
    EXPECT_EQ(all["preferences"][0]["key"], "coins");
    EXPECT_EQ(all["log"].back()["level"], "warning");
    EXPECT_EQ(all["log"].back()["text"], "careful");
    EXPECT_EQ(all["objects"][1]["path"], "Parent");
    EXPECT_EQ(all["objects"][2]["path"], "Parent/Child");

    auto bounded = stateJson(world_, 2);
    EXPECT_EQ(bounded["objects"].size(), 2u);
    EXPECT_EQ(bounded["objectsSkipped"], total - 2);
}

}  // namespace
}  // namespace harness
}  // namespace fw
