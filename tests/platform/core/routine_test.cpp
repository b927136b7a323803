// Routines: every kind of wait, stopping, starting by name, and ending quietly.

#include <gmock/gmock.h>

#include <stdexcept>

#include "platform/net/http.h"
#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

using ::testing::ElementsAre;

// Both pointers are read when the routine reaches them, not when it is made, so the caller must
// keep the flag and the handle alive until the routine has passed its last wait.
Routine steps(Probe& p, bool* flag, RoutineHandle* other) {
    p.note("begin");
    co_await wait::frame();
    p.note("frame");
    // The lambda captures the pointer and not the bool, so each test of the condition sees the
    // caller's current value. A copied bool would stay false and the wait would never end.
    co_await wait::until([flag] { return *flag; });
    p.note("until");
    co_await wait::routine(*other);
    p.note("other done");
}

Routine child(Probe& p) {
    // Waiting before the note makes parent stay suspended for a while, so the order of the two
    // notes really depends on parent waiting for child.
    co_await wait::seconds(0.05);
    p.note("child");
}

Routine parent(Probe& p) {
    co_await child(p);
    p.note("parent");
}

// The error is thrown after a wait, so it comes up while a frame resumes the routine and not
// inside the startRoutine call.
Routine throws(Probe&) {
    co_await wait::frame();
    throw std::runtime_error("boom");
}

Routine selfStop(Probe& p) {
    co_await wait::frame();
    p.stopAllRoutines();
    p.note("after stop");  // Runs on to the next wait; the routine ends there.
    co_await wait::frame();
    p.note("never");
}

// It has no way out of its own, so a falling routine count can only come from a stop, a removed
// object or a failure.
Routine forever(Probe& p) {
    for (;;) {
        co_await wait::frame();
        p.note("tick");
    }
}

TEST_F(CoreTest, RoutineRunsAtOnceThenResumesAsEachWaitIsOver) {
    World& w = world();
    auto& p = w.createObject("o").addComponent<Probe>();
    p.setEnabled(false);  // No per-frame lines in the journal.
    drain();
    bool flag = false;
    // Its 0.1 seconds run from here, while steps goes through its own waits. The four frames
    // before runFor must add up to less than that, or "waited" would turn up in an earlier drain.
    RoutineHandle longOne = p.startRoutine(p.Wait(0.1));
    p.startRoutine(steps(p, &flag, &longOne));
    EXPECT_THAT(drain(), ElementsAre("probe:begin"));
    w.frame();
    EXPECT_THAT(drain(), ElementsAre("probe:frame"));
    // The flag is still false, so two more frames must leave the routine where it is.
    w.runFrames(2);
    EXPECT_TRUE(drain().empty());
    flag = true;
    w.frame();
    EXPECT_THAT(drain(), ElementsAre("probe:until"));
    w.runFor(0.2);
    // The order matters: steps waits on longOne, so its last note can only follow "waited".
    EXPECT_THAT(drain(), ElementsAre("probe:waited", "probe:other done"));
    EXPECT_EQ(w.routines().count(), 0u);
}

TEST_F(CoreTest, AwaitingARoutineStartsItAsAChild) {
    World& w = world();
    auto& p = w.createObject("o").addComponent<Probe>();
    p.setEnabled(false);
    drain();
    p.startRoutine(parent(p));
    w.runFor(0.1);
    EXPECT_THAT(drain(), ElementsAre("probe:child", "probe:parent"));
}

TEST_F(CoreTest, RoutinesStopByHandleByNameAndAll) {
    World& w = world();
    auto& p = w.createObject("o").addComponent<Probe>();
    p.setEnabled(false);
    // One routine has its own handle and two share the name "b", so the counts show that a name
    // stops every match: 4, less a is 3, less both b is 1.
    RoutineHandle a = p.startRoutine(forever(p), "a");
    p.startRoutine(forever(p), "b");
    p.startRoutine(forever(p), "b");
    p.startRoutine(forever(p), "c");
    EXPECT_EQ(w.routines().count(), 4u);
    p.stopRoutine(a);
    EXPECT_FALSE(w.routines().running(a));
    p.stopRoutine("b");
    EXPECT_EQ(w.routines().count(), 1u);
    p.stopAllRoutines();
    EXPECT_EQ(w.routines().count(), 0u);
    drain();
    // A routine that was still alive would write "tick" in each of these frames.
    w.runFrames(2);
    EXPECT_TRUE(drain().empty());
}

TEST_F(CoreTest, RoutineStoppingItselfEndsAtItsNextWait) {
    World& w = world();
    auto& p = w.createObject("o").addComponent<Probe>();
    p.setEnabled(false);
    drain();
    p.startRoutine(selfStop(p));
    // The first frame brings the routine past its own stop to the second wait. The other two would
    // write "never" if it were resumed again.
    w.runFrames(3);
    EXPECT_THAT(drain(), ElementsAre("probe:after stop"));
    EXPECT_EQ(w.routines().count(), 0u);
}

TEST_F(CoreTest, RoutineOfARemovedObjectEndsQuietly) {
    World& w = world();
    GameObject& o = w.createObject("o");
    auto& p = o.addComponent<Probe>();
    p.startRoutine(forever(p));
    // The routine holds a reference to the Probe that goes with this object, so it must not be
    // resumed afterwards. It also has to leave the log empty.
    w.destroy(o);
    w.runFrames(3);
    EXPECT_EQ(w.routines().count(), 0u);
    EXPECT_TRUE(w.log().lines().empty());
}

TEST_F(CoreTest, RoutineFailureIsLoggedAndEndsOnlyThatRoutine) {
    World& w = world();
    auto& p = w.createObject("o").addComponent<Probe>();
    p.startRoutine(throws(p), "bad");
    p.startRoutine(forever(p), "good");
    // The throw comes in the first frame. The second shows that the failed routine is not run
    // again, since that could log more than the single line, while "good" is still counted.
    w.runFrames(2);
    ASSERT_EQ(w.log().lines().size(), 1u);
    EXPECT_EQ(w.log().lines()[0].text, "Routine bad ended with an error: boom");
    EXPECT_EQ(w.routines().count(), 1u);
}

TEST_F(CoreTest, RoutinesStartByRegisteredNameAndNotOnInactiveObjects) {
    World& w = world();
    GameObject& o = w.createObject("o");
    auto& p = o.addComponent<Probe>();
    EXPECT_TRUE(p.startRoutine("Wait", std::vector<Value>{Value(0.01)}));
    EXPECT_FALSE(p.startRoutine("Bump", {}));
    EXPECT_EQ(w.log().lines().back().text,
              "Routine 'Bump' couldn't be started: Probe has no such routine");
    o.setActive(false);
    EXPECT_FALSE(p.startRoutine(p.Wait(1)));
    // The two spaces are right: this routine was started without a name, so that part of the
    // message is empty.
    EXPECT_EQ(w.log().lines().back().text, "Routine  couldn't be started: object o is inactive");
}

TEST_F(CoreTest, SceneLoadWaitEndsWhenTheLoadIsDone) {
    buildList({"A", "B"});
    write("A.json", R"({"objects": []})");
    write("B.json", R"({"objects": []})");
    World& w = world();
    w.loadScene("A");
    w.frame();
    auto& p = w.persistentScene().rootObjects().empty()
                  ? w.createObject("keeper").addComponent<Probe>()
                  : *w.findObjectOfType<Probe>();
    w.dontDestroyOnLoad(p.gameObject());
    p.setEnabled(false);
    drain();
    auto op = w.loadSceneAsync("B", LoadMode::Additive);
    // The lambda takes its inputs as parameters because the lambda object dies at the end of this
    // statement. Parameters are copied into the coroutine's own frame, while captures would be
    // left dangling at the first resume.
    p.startRoutine([](Probe& pr, std::shared_ptr<AsyncOperation> o) -> Routine {
        co_await wait::scene(o);
        pr.note("loaded");
    }(p, op));
    w.runFrames(3);
    EXPECT_THAT(drain(), ElementsAre("probe:loaded"));
    EXPECT_NE(w.sceneByName("B"), nullptr);
}

TEST_F(CoreTest, RequestWaitEndsWhenTheTransferIsDone) {
    write("hello.txt", "from disk");
    World& w = world();
    auto& p = w.createObject("o").addComponent<Probe>();
    p.setEnabled(false);
    drain();
    auto request = w.http().get((dir_ / "content" / "hello.txt").string());
    p.startRoutine([](Probe& pr, std::shared_ptr<HttpRequest> r) -> Routine {
        co_await wait::request(r);
        // Noting the error in place of the text lets a failed transfer show its reason in the
        // mismatch below.
        pr.note(r->error().empty() ? r->text() : r->error());
    }(p, request));
    // The number of frames a transfer takes is not fixed, so the loop stops at the first note and
    // gives up after 100 frames. It looks through journal(), since drain() would take the note
    // away from the check below.
    for (int i = 0; i < 100 && journal().empty(); ++i) w.frame();
    EXPECT_THAT(drain(), ElementsAre("probe:from disk"));
}

}  // namespace
}  // namespace fw::test
