// The frame profile charges each stretch of a frame to the innermost thing running: a component
// type, a routine, a delayed call, a scene load or the step itself. A made-up work clock that
// the components below advance makes every cost exact.

#include <gmock/gmock.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/frame_report.h"
#include "platform/core/register.h"
#include "tests/platform/core/core_fixture.h"

namespace fw {

namespace {
// Pretend work in nanoseconds, shared by every component and clock in these tests. MadeUpWorkClock
// returns it unchanged, so time moves for the profile just when spend() is called and the real
// speed of the machine cannot change a result.
std::int64_t g_workNs = 0;
// Takes microseconds, as the fields do, and stores nanoseconds: spend(700) adds 700,000. The cast
// drops a fraction of a nanosecond, which the whole-number costs used here do not have.
void spend(double micros) {
    g_workNs += static_cast<std::int64_t>(micros * 1000);
}
}  // namespace

// Work done by hand: each callback advances the made-up clock by its field's microseconds.
class CostlyWork : public Component {
  public:
    // The costs start at zero, so a test that sets one field leaves the other callbacks free and
    // can expect the frame's total to equal that one cost.
    double createUs = 0, updateUs = 0, lateUs = 0, fixedUs = 0, callUs = 0, routineUs = 0;
    double nestedRoutineUs = 0;  // Started from the update, which runs it to its first wait.

    void onCreate() override { spend(createUs); }
    void onUpdate() override {
        spend(updateUs);
        // Runs inside onUpdate after updateUs is spent, so the routine's cost falls in the middle
        // of the component's own stretch and has to be taken out of it.
        if (nestedRoutineUs > 0) startRoutine(Inner(), "Inner");
    }
    void onLateUpdate() override { spend(lateUs); }
    void onFixedUpdate() override { spend(fixedUs); }
    void Spend() { spend(callUs); }
    // Waits a frame before spending. The caller starts it between frames, where a cost would fall
    // outside the measured frame. After the wait the work happens when the frame resumes its
    // routines, the step its row expects.
    Routine Slow() {
        co_await wait::frame();
        spend(routineUs);
    }
    Routine Inner() {
        spend(nestedRoutineUs);
        // Clearing the cost stops the next onUpdate from starting another Inner, so the nested
        // work is spent once per assignment.
        nestedRoutineUs = 0;
        co_return;
    }
};
FW_REGISTER(CostlyWork, "CostlyWork") {
    // Registered because the scene test sets this field by name from JSON. The other costs are
    // assigned directly in C++ and need no entry.
    r.field("createUs", &CostlyWork::createUs);
    // Gives invoke("Spend", 0) a name to find. The same name then appears in the cause label,
    // "delayed call CostlyWork.Spend".
    r.op("Spend", &CostlyWork::Spend);
}

// Behaves exactly like its base and differs in registered type name alone, which lets a test
// alternate two types whose costs must be reported apart.
class OtherWork : public CostlyWork {};
FW_REGISTER(OtherWork, "OtherWork") {
    r.base<CostlyWork>();
}

namespace test {
namespace {

using ::testing::ElementsAre;

class MadeUpWorkClock final : public WorkClock {
  public:
    std::int64_t nowNs() override { return g_workNs; }
};

// Holds the records a test reads back. The base fixture supplies world(), and nothing is measured
// until a test calls measure().
class FrameProfileTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The counter is a global, so without this it would carry the previous test's work into
        // the next one.
        g_workNs = 0;
    }
    // Starts the profile and keeps every record.
    void measure() {
        // The profile belongs to the world, so a test that replaces its world must call measure()
        // again on the new one.
        world().frameProfile().start(std::make_unique<MadeUpWorkClock>());
        // The sink receives a reference, and push_back copies the record, so the tests can read it
        // after the frame is over.
        world().frameProfile().addSink([this](const FrameRecord& r) { records.push_back(r); });
    }
    // Keeps the order of the record's causes and does no sorting, so the ElementsAre checks also
    // test that the profile lists the costliest cause first.
    std::vector<std::string> labels(const FrameRecord& r) {
        std::vector<std::string> out;
        for (const FrameCause& c : r.causes) out.push_back(c.label() + " " + us(c.micros));
        return out;
    }
    // Rounds to a whole microsecond before making text: 699.9999 becomes "700", where to_string on
    // the double would print six decimals.
    static std::string us(double micros) { return std::to_string(std::lround(micros)); }
    double step(const FrameRecord& r, FrameStep s) { return r.steps[std::size_t(s)]; }

    std::vector<FrameRecord> records;
};

// One costly thing per row: the frame's work, the step it went to and the cause named.
TEST_F(FrameProfileTest, EachKindOfWorkIsChargedToItsStepAndNamed) {
    // The arrange lambdas capture nothing, so they convert to a plain function pointer and get the
    // component as their argument.
    struct Row {
        const char* what;
        void (*arrange)(CostlyWork&);
        FrameStep step;
        std::string cause;
    };
    const Row rows[] = {
        {"update", [](CostlyWork& c) { c.updateUs = 700; }, FrameStep::Updates,
         "component CostlyWork 700"},
        {"late update", [](CostlyWork& c) { c.lateUs = 700; }, FrameStep::LateUpdates,
         "component CostlyWork 700"},
        {"physics step", [](CostlyWork& c) { c.fixedUs = 700; }, FrameStep::Physics,
         "component CostlyWork 700"},
        {"routine",
         [](CostlyWork& c) {
             c.routineUs = 700;
             // The coroutine is created from the component and then handed over under the name
             // "Slow". That name makes up the second half of the expected label.
             c.startRoutine(c.Slow(), "Slow");
         },
         FrameStep::Routines, "routine CostlyWork.Slow 700"},
        {"delayed call",
         [](CostlyWork& c) {
             c.callUs = 700;
             c.invoke("Spend", 0);
         },
         FrameStep::DelayedCalls, "delayed call CostlyWork.Spend 700"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row gets a new world, so frame numbers begin at 0 again and no routine or delayed
        // call from the row before can add to this one.
        world_.reset();
        records.clear();
        measure();
        GameObject& o = world().createObject("o");
        auto& c = o.addComponent<CostlyWork>();
        // One physics step has to fall in the measured frame for the expected 700. Two steps would
        // cost 1400 and none would cost 0.
        world().setFixedDeltaTime(1.0 / 60.0);
        world().frame();  // Starts it: its per-frame callbacks run from the next frame.
        // Costs are set between the two frames, so the second record holds the row's work. That is
        // why the checks read records.back() and expect frame 1.
        row.arrange(c);
        world().frame();
        ASSERT_EQ(records.size(), 2u);
        const FrameRecord& r = records.back();
        EXPECT_EQ(r.frame, 1u);
        EXPECT_DOUBLE_EQ(r.workMicros, 700);
        EXPECT_DOUBLE_EQ(step(r, row.step), 700);
        ASSERT_FALSE(r.causes.empty());
        EXPECT_EQ(labels(r).front(), row.cause);
    }
}

TEST_F(FrameProfileTest, InterleavedTypesAreChargedAtEachChangeOfType) {
    measure();
    std::vector<CostlyWork*> all;
    for (int i = 0; i < 4; ++i) {
        GameObject& o = world().createObject("o" + std::to_string(i));
        // The two addComponent calls return different types. The cast makes both branches a
        // CostlyWork lvalue, so the reference binds to the real component and not to a copy.
        CostlyWork& c = i % 2 ? static_cast<CostlyWork&>(o.addComponent<OtherWork>())
                              : o.addComponent<CostlyWork>();
        // Odd objects are OtherWork at 500 and even ones CostlyWork at 300. Two of each give 1000
        // and 600, so costs must be summed by type even though the updates alternate between
        // types.
        c.updateUs = i % 2 ? 500 : 300;
        all.push_back(&c);
    }
    world().frame();
    world().frame();
    EXPECT_THAT(labels(records.back()),
                ElementsAre("component OtherWork 1000", "component CostlyWork 600"));
}

TEST_F(FrameProfileTest, ARoutineStartedInsideAnUpdateIsChargedToTheRoutineAlone) {
    measure();
    auto& c = world().createObject("o").addComponent<CostlyWork>();
    world().frame();
    c.updateUs = 100;
    // The update spends 100 itself and then 400 inside Inner. The causes split these as 100 and
    // 400, with no part counted twice.
    c.nestedRoutineUs = 400;
    world().frame();
    EXPECT_THAT(labels(records.back()),
                ElementsAre("routine CostlyWork.Inner 400", "component CostlyWork 100"));
    // The step total still covers both, 100 + 400 = 500, because the routine ran while the update
    // step was in progress.
    EXPECT_DOUBLE_EQ(step(records.back(), FrameStep::Updates), 500);
}

TEST_F(FrameProfileTest, ASceneLoadCarriesItsCreationCallbacksAndTheSceneName) {
    buildList({"Farm"});
    // The two createUs values add up to 1500. onCreate reads the field, so this also depends on
    // the loader setting fields before it calls onCreate; in the other order the callbacks would
    // spend 0.
    write("Farm.json", R"({"objects": [
        {"name": "a", "components": [{"type": "CostlyWork", "fields": {"createUs": 900}}]},
        {"name": "b", "components": [{"type": "CostlyWork", "fields": {"createUs": 600}}]}]})");
    measure();
    world().loadScene("Farm");
    world().frame();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_DOUBLE_EQ(step(records[0], FrameStep::Scenes), 1500);
    // No "component CostlyWork" entry appears: creation callbacks run during a load count toward
    // the load, unlike a routine started inside an update.
    EXPECT_THAT(labels(records[0]), ElementsAre("scene load Farm 1500"));
}

TEST_F(FrameProfileTest, DrawingIsKeptApartFromTheFramesWork) {
    measure();
    // Draws cost 250 times the update set below, so drawing that leaked into the work total or the
    // causes would be plain to see.
    world().drawHook = [] { spend(5000); };
    auto& c = world().createObject("o").addComponent<CostlyWork>();
    world().frame();
    c.updateUs = 20;
    world().frame();
    const FrameRecord& r = records.back();
    EXPECT_DOUBLE_EQ(r.workMicros, 20);
    EXPECT_DOUBLE_EQ(r.drawMicros, 5000);
    EXPECT_THAT(labels(r), ElementsAre("component CostlyWork 20"));
}

TEST_F(FrameProfileTest, WorkOutsideAnyCauseIsTheStepsOwn) {
    measure();
    // Drives the profile by hand, without a world frame, so that time can pass where no component,
    // routine or call is running.
    world().frameProfile().beginFrame(FrameStep::Scenes);
    spend(30);
    world().frameProfile().step(FrameStep::Network);
    spend(250);
    // From here to leave() the time goes to the routine and not to the network step's own entry,
    // which therefore stays at 250. The total is 30 + 250 + 100 = 380.
    world().frameProfile().enter(CauseKind::Routine, nullptr, "X.Y");
    spend(100);
    world().frameProfile().leave();
    world().frameProfile().endFrame(7, 1.5, 2.0);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_DOUBLE_EQ(records[0].workMicros, 380);
    EXPECT_THAT(labels(records[0]),
                ElementsAre("step network 250", "routine X.Y 100", "step scenes 30"));
}

// A whole-frame clock (here one running at twice the pace) gives the totals; the causes stay
// on the profile's own clock.
TEST_F(FrameProfileTest, AFrameClockGivesTheWorkAndDrawTimesAndTheProfileClockTheCauses) {
    class DoubleClock final : public WorkClock {
      public:
        // Reads the same counter as the profile's clock but doubled, so a figure shows which clock
        // it came from: the 100 update gives 200 of work, the 300 draw gives 600, and the cause
        // stays at 100.
        std::int64_t nowNs() override { return 2 * g_workNs; }
    };
    measure();
    world().frameProfile().setFrameClock(std::make_unique<DoubleClock>());
    world().drawHook = [] { spend(300); };
    auto& c = world().createObject("o").addComponent<CostlyWork>();
    c.updateUs = 100;
    world().frame();
    const FrameRecord& r = records.back();
    EXPECT_DOUBLE_EQ(r.workMicros, 200);
    EXPECT_DOUBLE_EQ(r.drawMicros, 600);
    EXPECT_THAT(labels(r), ElementsAre("component CostlyWork 100"));
}

TEST_F(FrameProfileTest, UnstartedItMeasuresNothingAndScopesAreInert) {
    int sinkCalls = 0;
    // A sink is added but measure() is not called, which shows that having a listener does not
    // start the profile.
    world().frameProfile().addSink([&](const FrameRecord&) { ++sinkCalls; });
    auto& c = world().createObject("o").addComponent<CostlyWork>();
    c.updateUs = 50;
    world().runFrames(3);
    EXPECT_EQ(sinkCalls, 0);
    EXPECT_FALSE(world().frameProfile().measuring());
    EXPECT_TRUE(world().frameProfile().recent().empty());
}

TEST_F(FrameProfileTest, RecentFramesCoverFiveSecondsAndTheSlowestComeFirst) {
    measure();
    auto& c = world().createObject("o").addComponent<CostlyWork>();
    for (int i = 0; i < 60 * 8; ++i) {
        // Frames 0, 60, 120 and so on cost 3000 plus their number, so later peaks are higher and
        // no two tie. Frame 420 costs 3420, frame 360 costs 3360 and frame 300 costs 3300; the
        // rest cost 10, except frame 30.
        c.updateUs = i == 30 ? 9000 : (i % 60 == 0 ? 3000 + i : 10);
        world().frame();
    }
    const auto& recent = world().frameProfile().recent();
    ASSERT_FALSE(recent.empty());
    // The window can begin or end only on a whole frame, so its length may differ from five
    // seconds by one frame. The tiny extra term absorbs rounding.
    EXPECT_NEAR(recent.back().realTime - recent.front().realTime, 5.0, 1.0 / 60 + 1e-9);
    auto top = world().frameProfile().slowestRecent(5, 3);
    ASSERT_EQ(top.size(), 3u);
    // The 9 ms frame (frame 30) is older than five seconds and has left the window.
    EXPECT_EQ(top[0].frame, 420u);
    EXPECT_EQ(top[1].frame, 360u);
    EXPECT_GT(top[1].workMicros, top[2].workMicros);
    EXPECT_EQ(top[0].dominant()->label(), "component CostlyWork");
}

// Builds a record by hand with one component cause that accounts for the whole of the work,
// charged to the updates step. Time is the frame number over 60, so frame 0 has time 0.0.
FrameRecord record(std::uint64_t frame, double work, std::string cause = "Crop") {
    FrameRecord r;
    r.frame = frame;
    r.time = double(frame) / 60;
    r.workMicros = work;
    r.steps[std::size_t(FrameStep::Updates)] = work;
    r.causes.push_back({CauseKind::Component, std::move(cause), work});
    return r;
}

TEST(FrameReportTest, FastFramesAreOneShortLineAndSlowOnesNameTheirCauses) {
    std::ostringstream out;
    {
        // The inner scope ends the report before the text is read. Nothing here calls finish(), so
        // the fifth line, the summary, comes from the report's destruction.
        FrameReport report(out, {.slowMicros = 1000, .slowest = 2});
        report.add(record(0, 40));
        report.add(record(1, 2500, "Field \"north\""));
        report.add(record(2, 60));
        report.add(record(3, 1200, "Tractor"));
    }
    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(lines.size(), 5u);
    // Compares the whole object, so an extra key such as "steps" on a fast frame would fail here.
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"frame":0,"time":0.0,"work_us":40.0})"));
    EXPECT_EQ(lines[1]["causes"][0]["name"], "Field \"north\"");
    EXPECT_EQ(lines[1]["causes"][0]["kind"], "component");
    EXPECT_EQ(lines[1]["steps"]["updates"], 2500.0);
    EXPECT_FALSE(lines[2].contains("causes"));
    const auto& s = lines[4]["summary"];
    EXPECT_EQ(s["frames"], 4);
    // The sorted times are 40, 60, 1200 and 2500. With an even count the lower middle value is
    // reported, not the average of 630.
    EXPECT_EQ(s["median_us"], 60.0);
    EXPECT_EQ(s["max_us"], 2500.0);
    EXPECT_EQ(s["slow_frames"], 2);
    ASSERT_EQ(s["slowest"].size(), 2u);
    EXPECT_EQ(s["slowest"][0]["frame"], 1);
    EXPECT_EQ(s["slowest"][1]["frame"], 3);
    EXPECT_EQ(s["slowest"][1]["causes"][0]["name"], "Tractor");
}

TEST(FrameReportTest, TheSummaryListsTheSlowestEvenUnderTheThresholdAndComesOnce) {
    std::ostringstream out;
    FrameReport report(out, {.slowMicros = 1000, .slowest = 3});
    // 37 shares no factor with 100, so the remainders take every value from 0 to 99 once, in mixed
    // order. The times are therefore 10 to 109 with no repeats, and the 99th of the 100 sorted
    // values is 108.
    for (int i = 0; i < 100; ++i) report.add(record(std::uint64_t(i), 10 + (i * 37) % 100));
    report.finish();
    report.add(record(100, 99999));  // After the summary: ignored.
    report.finish();
    std::string text = out.str();
    // The text ends with a newline. Searching back from size - 2 skips that one and finds the
    // newline before it, so the summary line begins one character later.
    std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    auto s = nlohmann::json::parse(last)["summary"];
    EXPECT_EQ(s["frames"], 100);
    EXPECT_EQ(s["p99_us"], 108.0);
    EXPECT_EQ(s["max_us"], 109.0);
    std::vector<double> slowest;
    for (const auto& f : s["slowest"]) slowest.push_back(f["work_us"]);
    EXPECT_THAT(slowest, ElementsAre(109.0, 108.0, 107.0));
    EXPECT_EQ(s["slowest"][0]["causes"][0]["name"], "Crop");
    // One hundred frame lines and one summary. The late add() and the second finish() must not
    // write a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 101);
}

TEST(FrameReportTest, AFileThatCannotBeWrittenIsRefused) {
    std::string error;
    // The missing directory makes opening fail. The result then tests false and the reason,
    // including the path, is left in error.
    EXPECT_FALSE(FrameReport::open("/nonexistent-dir/frames.jsonl", {}, error));
    EXPECT_THAT(error, ::testing::HasSubstr("/nonexistent-dir/frames.jsonl"));
}

}  // namespace
}  // namespace test
}  // namespace fw
