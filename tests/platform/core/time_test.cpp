// Time scale, game and real time, and delayed calls by name.

#include <gmock/gmock.h>

#include "platform/device/device.h"
#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

using ::testing::ElementsAre;

// Both waiters leave a note when they resume, so the journal shows which clock let them go: this
// one counts unscaled seconds, gameWait below counts scaled ones.
Routine realWait(Probe& p, double s) {
    co_await wait::realSeconds(s);
    p.note("real");
}

Routine gameWait(Probe& p, double s) {
    co_await wait::seconds(s);
    p.note("game");
}

// Matches whole journal lines, not parts of them, so the label and the note must both be spelled
// out, as in "probe:real".
int count(const std::vector<std::string>& j, const std::string& what) {
    return static_cast<int>(std::count(j.begin(), j.end(), what));
}

TEST_F(CoreTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
    World& w = world();
    auto& p = w.createObject("o").addComponent<Stepper>();
    // One frame runs and its lines are drained first, so the counts below cover what happens at
    // time scale 0 alone.
    w.frame();
    drain();
    p.startRoutine(gameWait(p, 0.5));
    p.startRoutine(realWait(p, 0.5));
    p.invoke("Bump", 0.5);
    w.setTimeScale(0);
    double before = w.time().time;
    // The run is measured in real time, or it would not end at scale 0. Two seconds at 60 frames a
    // second are about 120 updates, hence the bound of 100 below.
    w.runFor(2);
    auto j = drain();
    EXPECT_EQ(count(j, "probe:real"), 1);
    EXPECT_EQ(count(j, "probe:game"), 0);
    EXPECT_EQ(count(j, "probe:fixed"), 0) << "no physics steps at time scale 0";
    EXPECT_EQ(p.counter, 0);
    EXPECT_DOUBLE_EQ(w.time().time, before);
    EXPECT_GT(count(j, "probe:update"), 100) << "per-frame callbacks still run";

    // No game time has passed, so both half-second delays still have their full length to go; 0.6
    // s covers them with a small margin.
    w.setTimeScale(1);
    w.runFor(0.6);
    j = drain();
    EXPECT_EQ(count(j, "probe:game"), 1);
    EXPECT_EQ(p.counter, 1);
}

// Quits from inside a running frame, which is what lets the test check that this frame is the last
// one.
Routine quitAfter(World& w, double s) {
    co_await wait::realSeconds(s);
    w.device().quit();
}

TEST_F(CoreTest, TheGameQuittingEndsTheFrameLoopsAfterThatFrame) {
    World& w = world();
    auto& p = w.createObject("o").addComponent<Stepper>();
    w.frame();
    p.startRoutine(quitAfter(w, 0.5));
    w.runFor(5);
    EXPECT_TRUE(w.device().quitRequested());
    EXPECT_GE(w.time().unscaledTime, 0.5);
    EXPECT_LT(w.time().unscaledTime, 0.6) << "frames ran on after the quit";
    const auto frames = w.time().frameCount;
    // Both ways of running the world must honour the quit: neither may add a frame to the count.
    w.runFrames(10);
    w.runFor(1);
    EXPECT_EQ(w.time().frameCount, frames);
}

TEST_F(CoreTest, WaitsResumeInTheFirstFrameTheirTimeIsReached) {
    World& w = world();
    auto& p = w.createObject("o").addComponent<Probe>();
    p.startRoutine(gameWait(p, 1.0));
    // The cap of 200 ends the loop if the wait never resumes; the count check then fails instead
    // of the test hanging.
    std::uint64_t frames = 0;
    while (count(journal(), "probe:game") == 0 && frames < 200) {
        w.frame();
        ++frames;
    }
    // Game time at the start of frame 60 is 60/60 s: the wait is over there.
    EXPECT_EQ(frames, 61u);
}

TEST_F(CoreTest, DelayedCallsFireOnInactiveObjectsAndAreDroppedWithTheirComponent) {
    World& w = world();
    GameObject& o = w.createObject("o");
    auto& p = o.addComponent<Probe>();
    p.invoke("Bump", 0.1);
    o.setActive(false);
    w.runFor(0.2);
    EXPECT_EQ(p.counter, 1);

    p.invoke("Bump", 0.1);
    w.destroy(o);
    w.frame();
    // The component and its counter are gone by now, so the check is made on the log instead.
    w.runFor(0.2);  // Nothing left to call: must not touch freed memory.
    EXPECT_TRUE(w.log().lines().empty());
}

TEST_F(CoreTest, RepeatingCallsKeepTheirOvershootAndCancelByName) {
    World& w = world();
    auto& p = w.createObject("o").addComponent<Probe>();
    p.invokeRepeating("Bump", 0.1, 0.25);
    w.runFor(1.1);
    // Due at 0.1, 0.35, 0.6, 0.85: four calls in 1.1 s whatever the frame length.
    EXPECT_EQ(p.counter, 4);
    EXPECT_TRUE(p.isInvoking("Bump"));
    p.cancelInvoke("Bump");
    EXPECT_FALSE(p.isInvoking("Bump"));
    w.runFor(1);
    EXPECT_EQ(p.counter, 4);
}

TEST_F(CoreTest, DelayedCallErrorsAreLoggedNotFatal) {
    World& w = world();
    auto& p = w.createObject("o").addComponent<Probe>();
    // The unknown name is reported when its call falls due, the zero rate as soon as it is asked
    // for, so the log holds them in the opposite order.
    p.invoke("NoSuchOp", 0);
    p.invokeRepeating("Bump", 0, 0);
    w.runFrames(3);
    ASSERT_EQ(w.log().lines().size(), 2u);
    EXPECT_EQ(w.log().lines()[0].text, "InvokeRepeating Bump: the repeat rate must be positive");
    EXPECT_EQ(w.log().lines()[1].text,
              "Trying to Invoke method: Probe.NoSuchOp couldn't be called.");
    EXPECT_EQ(p.counter, 0);
}

TEST_F(CoreTest, SceneTimeCountsOnlyGameTimeSinceTheLastSingleLoad) {
    buildList({"A"});
    write("A.json", R"({"objects": []})");
    World& w = world();
    // This second must not show up in the scene time: if the load failed to reset it, the reading
    // would be near 1 instead of 1/60.
    w.runFor(1);
    w.loadScene("A");
    w.frame();
    EXPECT_NEAR(w.time().timeSinceLevelLoad(), 1.0 / 60, 1e-9);
    w.setTimeScale(0);
    w.runFor(1);
    EXPECT_NEAR(w.time().timeSinceLevelLoad(), 1.0 / 60, 1e-9);
}

}  // namespace
}  // namespace fw::test
