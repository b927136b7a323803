// Created, enabled, started, disabled and destroyed: when, how often and in which order.

#include <gmock/gmock.h>

#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The label is set after addComponent returns, so entries logged during the call cannot carry it.
// Tests that compare the journal of an active object drain those entries first.
Probe& probe(GameObject& o, const std::string& label) {
    auto& p = o.addComponent<Probe>();
    p.label = label;
    return p;
}

TEST_F(CoreTest, ComponentOnInactiveObjectIsNeverCreatedUntilActivated) {
    World& w = world();
    GameObject& parent = w.createObject("parent");
    // Switched off before the child exists, so the child's component is added under an inactive
    // parent although the child's own flag is on.
    parent.setActive(false);
    GameObject& child = w.createObject("child", &parent);
    probe(child, "c");
    drain();
    w.runFrames(3);
    EXPECT_THAT(drain(), IsEmpty());
    // Creation was put off, not lost: activating the parent runs created and enabled at once,
    // before another frame.
    parent.setActive(true);
    EXPECT_THAT(drain(), ElementsAre("c:created", "c:enabled"));
}

TEST_F(CoreTest, DeactivationDisablesChildrenFirstAndReactivationOnlyEnables) {
    World& w = world();
    GameObject& root = w.createObject("root");
    GameObject& mid = w.createObject("mid", &root);
    GameObject& leaf = w.createObject("leaf", &mid);
    probe(root, "root");
    probe(mid, "mid");
    probe(leaf, "leaf");
    w.frame();
    drain();
    root.setActive(false);
    // Disabling goes from the leaf up, so a child's callback runs while its parents have not yet
    // been told. Enabling below goes the other way, root first.
    EXPECT_THAT(drain(), ElementsAre("leaf:disabled", "mid:disabled", "root:disabled"));
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(leaf.activeSelf());
    root.setActive(true);
    EXPECT_THAT(drain(), ElementsAre("root:enabled", "mid:enabled", "leaf:enabled"));
    w.frame();
    EXPECT_THAT(drain(), ElementsAre("root:update", "mid:update", "leaf:update", "root:late",
                                     "mid:late", "leaf:late", "root:gui", "mid:gui", "leaf:gui"))
        << "started only once";
}

TEST_F(CoreTest, RemovalIsDeferredToFrameEndWithCallbacksChildrenFirst) {
    World& w = world();
    GameObject& root = w.createObject("root");
    GameObject& child = w.createObject("child", &root);
    probe(root, "root");
    probe(child, "child");
    // Handles are taken before the destroy because the references root and child must not be used
    // once the frame has removed the objects.
    ObjectRef rootRef = root.ref(), childRef = child.ref();
    w.frame();
    drain();
    w.destroy(root);
    EXPECT_TRUE(rootRef) << "still there until the end of the frame";
    w.frame();
    // The doomed objects still get a full round of update, late and gui. Only then do the removal
    // callbacks run, and the child finishes both of its own before the root begins.
    EXPECT_THAT(drain(), ElementsAre("root:update", "child:update", "root:late", "child:late",
                                     "root:gui", "child:gui", "child:disabled", "child:destroyed",
                                     "root:disabled", "root:destroyed"));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST_F(CoreTest, DisablingAComponentKeepsItsRoutinesButDeactivatingStopsThem) {
    World& w = world();
    GameObject& o = w.createObject("o");
    auto& p = probe(o, "p");
    w.frame();
    drain();
    p.startRoutine("Wait", std::vector<Value>{Value(0.1)});
    p.setEnabled(false);
    // Runs past the 0.1 s wait while the component is disabled. The routine still finishes, and no
    // update entries appear in between.
    w.runFor(0.2);
    EXPECT_TRUE(w.log().lines().empty());
    EXPECT_THAT(drain(), ElementsAre("p:disabled", "p:waited"));

    p.setEnabled(true);
    p.startRoutine("Wait", std::vector<Value>{Value(0.1)});
    // Off and on again with no frame between. Even so the routine is ended for good, not paused
    // and resumed.
    o.setActive(false);
    o.setActive(true);
    w.runFor(0.2);
    auto j = drain();
    // The component is enabled again, so the journal is full of update entries. Counting one label
    // checks for the missing line without listing the rest.
    EXPECT_EQ(std::count(j.begin(), j.end(), "p:waited"), 0) << "deactivation stopped it";
}

TEST_F(CoreTest, ComponentRemovedAloneLeavesItsObject) {
    World& w = world();
    GameObject& o = w.createObject("o");
    auto& a = probe(o, "a");
    probe(o, "b");
    Ref<Probe> ra(&a);
    w.frame();
    drain();
    w.destroy(a);
    w.frame();
    auto j = drain();
    // Removal comes at the end of the frame, after both probes' per-frame entries, so just the
    // last two lines are compared.
    EXPECT_THAT(std::vector<std::string>(j.end() - 2, j.end()),
                ElementsAre("a:disabled", "a:destroyed"));
    EXPECT_FALSE(ra);
    ASSERT_EQ(o.components().size(), 1u);
    EXPECT_EQ(o.getComponent<Probe>()->label, "b");
}

// Handles kept class-wide outlive their world. A process that runs worlds in turn (the layout
// check, the tests) builds the same objects in the same slots again: the old handles must read
// empty there, not name the new world's objects.
TEST_F(CoreTest, HandlesFromAnEarlierWorldReadEmptyInTheNext) {
    // Declared outside the loop so that they outlive each run's World. From the second run on they
    // still hold what the run before stored.
    ObjectRef object;
    Ref<Probe> component;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        World w;
        GameObject& o = w.createObject("same");
        Probe& p = probe(o, "same");
        // Checked after the new object and component exist. An empty slot would make a stale
        // handle read empty anyway; here the slot is filled again and the handle must still tell
        // the two worlds apart.
        EXPECT_EQ(object.get(), nullptr);
        EXPECT_EQ(component.get(), nullptr);
        object = o.ref();
        component = &p;
        EXPECT_EQ(object.get(), &o);
        EXPECT_EQ(component.get(), &p);
    }
}

TEST_F(CoreTest, StartWaitsForTheFirstFrameTheComponentIsLive) {
    World& w = world();
    GameObject& o = w.createObject("o");
    auto& p = probe(o, "p");
    // Disabled before its first frame, so that frame does not start it. Once enabled, the next
    // frame starts it and goes straight on to update, late and gui.
    p.setEnabled(false);
    w.frame();
    drain();
    p.setEnabled(true);
    w.frame();
    EXPECT_THAT(drain(), ElementsAre("p:enabled", "p:started", "p:update", "p:late", "p:gui"));
}

}  // namespace
}  // namespace fw::test
