/*
 * Checks which harvest markers a pod shows for a given level number, when it swaps its target, and
 * that it turns to face that target. The pod reads the level through checkLevels, so LevelNo is
 * set on the manager before the frame that makes the pod act. The first test runs a table of
 * levels with a fresh pod and fresh markers per row; the second looks only at the rotation.
 */
#include "gameplay/guidance/target_pod.h"

#include <cmath>
#include <vector>

#include "tests/gameplay/guidance/level_fixture.h"

namespace guidance_test {
namespace {

class TargetPodTest : public LevelGuidanceTest {
  protected:
    fw::ObjectRef shown(const char* name, bool on) {
        fw::GameObject& o = world.createObject(name);
        o.setActive(on);
        return o.ref();
    }
};

TEST_F(TargetPodTest, MarkersFollowTheLevelNumber) {
    struct Case {
        int levelNo;
        bool previousActive;
        // Expected: tractor, wheat, corn markers, previousTarget; and whether the pod retargets.
        bool tractor, wheat, corn, previous, retargets;
        bool tractorKept = false;  // The tractor marker is left as it was (shown here).
    };
    // Level 8 has two rows because the outcome there depends on previousTarget: when it is
    // inactive the pod shows the tractor marker and switches to changeTarget, and when it is
    // active both the marker and the first target stay as they were.
    const std::vector<Case> cases = {
        {0, false, true, false, false, false, false},
        {3, true, false, false, false, true, false},
        {4, false, true, false, false, false, false},
        {5, true, false, true, false, false, false},
        {6, true, false, false, false, true, false},
        {7, true, false, false, true, false, false},
        {8, false, true, false, false, false, true},
        {8, true, true, false, false, true, false, true},
        {9, true, false, true, true, true, false},
    };
    Level_Manager& m = manager();
    for (const Case& c : cases) {
        // The trace number is the level times ten plus the flag, so the two rows of level 8 read
        // 80 and 81 in a failure message.
        SCOPED_TRACE(c.levelNo * 10 + c.previousActive);
        m.LevelNo = c.levelNo;
        fw::GameObject& o = world.createObject("Pod");
        auto& pod = o.addComponent<TargetPod>();
        pod.checkLevels = &m;
        // Each marker starts the other way round, so every change shows.
        pod.arrowTractor = shown("Tractor", c.tractorKept ? c.tractor : !c.tractor);
        pod.arrowHarvester = shown("Wheat", !c.wheat);
        pod.arrowCornHarvest = shown("Corn", !c.corn);
        pod.previousTarget = shown("Previous", c.previousActive);
        pod.changeTarget = shown("Barn", true);
        const fw::ObjectRef first = shown("Field", true);
        pod.setarowtarget(first);
        world.frame();
        EXPECT_EQ(pod.arrowTractor->activeSelf(), c.tractor);
        EXPECT_EQ(pod.arrowHarvester->activeSelf(), c.wheat);
        EXPECT_EQ(pod.arrowCornHarvest->activeSelf(), c.corn);
        EXPECT_EQ(pod.previousTarget->activeSelf(), c.previous);
        EXPECT_EQ(pod.arrowTarget, c.retargets ? pod.changeTarget : first);
        // The manager is shared by the rows, so a pod left alive would go on reading the next
        // row's LevelNo.
        world.destroy(o);
    }
}

TEST_F(TargetPodTest, TurnsToLookAtItsTarget) {
    Level_Manager& m = manager();
    // In the table above the pod keeps its first target at level 6, so the one set below is the
    // one it faces.
    m.LevelNo = 6;
    fw::GameObject& o = world.createObject("Pod");
    o.transform().setPosition({0, 10, 0});
    auto& pod = o.addComponent<TargetPod>();
    pod.checkLevels = &m;
    fw::GameObject& target = world.createObject("Target");
    target.transform().setPosition({0, 0, 10});
    // The offset from pod to target is (0, -10, 10), which normalises to (0, -0.707, 0.707).
    // Unlike the directional arrow, the pod also tilts up and down.
    pod.setarowtarget(&target);
    world.frame();
    const fw::Vec3 f = o.transform().forward();
    const float s = 1 / std::sqrt(2.0f);
    EXPECT_NEAR(f.x, 0, 1e-4);
    EXPECT_NEAR(f.y, -s, 1e-4);
    EXPECT_NEAR(f.z, s, 1e-4);
}

}  // namespace
}  // namespace guidance_test
