/*
 * Checks the two kinds of destination a level guides the player to: DetectTriggerTag, which wants
 * a certain machine, and DetectTrigger, which wants the player. Activating a destination claims
 * the marker and arrows that all destinations share, so the latest one activated holds them.
 * Driving a matching body in completes it, which hides the destination and the marker. The tests
 * drive vehicles through along x and then look at the done flag, the marker and the arrows.
 */
#include <string>
#include <vector>

#include "gameplay/guidance/detect_trigger.h"
#include "gameplay/guidance/detect_trigger_tag.h"
#include "platform/core/class_state.h"
#include "tests/gameplay/guidance/level_fixture.h"

namespace guidance_test {
namespace {

using fw::Vec3;

class DestinationTest : public LevelGuidanceTest {
  protected:
    // Reads the first arrow and checks that the second agrees, so the answer holds for both. Needs
    // the arrows to exist already.
    bool arrowsOn() const {
        bool on = arrows[0]->gameObject().activeSelf();
        EXPECT_EQ(arrows[1]->gameObject().activeSelf(), on);
        return on;
    }
    void expectArrowsAt(const fw::GameObject& target) {
        for (const auto& a : arrows) {
            EXPECT_TRUE(a->gameObject().activeSelf());
            EXPECT_EQ(a->target.get(), &target);
        }
    }
};

TEST_F(DestinationTest, MachineDestinationCompletesOnlyWithTheRightMachineDrivingIn) {
    struct Case {
        std::string name;
        std::string tag;
        bool machinery;
        MachineType type;
        bool completes;
    };
    // Each failing row breaks one condition: the machine type, the tag, or having machinery at
    // all. The last row has the right tag and type but no machinery.
    const std::vector<Case> cases = {
        {"tractor with the trolley", "Tractor", true, MachineType::Trolly, true},
        {"tractor with the plough", "Tractor", true, MachineType::Plowing_Machine, false},
        {"bare tractor", "Tractor", true, MachineType::Tractor, false},
        {"trolley under another tag", "Player", true, MachineType::Trolly, false},
        {"tagged body without machinery", "Tractor", false, MachineType::Trolly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The world lives on through the loop, so class state and the arrow list are cleared
        // before the next manager is made.
        fw::restoreClassState();
        arrows.clear();
        manager();
        auto& d = destination<DetectTriggerTag>("Market", {0, 0, 0});
        // One matching tag is enough; "Tractor" is second in the list and still completes.
        d.tagtoDetect = {"Harvester", "Tractor"};
        d.machineType = MachineType::Trolly;
        d.gameObject().setActive(true);
        world.frame();
        EXPECT_TRUE(marker().activeSelf());
        EXPECT_TRUE(arrowsOn());

        fw::GameObject& v = vehicle(c.tag, c.machinery, c.type);
        driveX(v, 20);
        EXPECT_EQ(d.done, c.completes);
        // Completion hides the destination, marker and arrows together; a wrong vehicle leaves all
        // three showing.
        EXPECT_EQ(d.gameObject().activeSelf(), !c.completes);
        EXPECT_EQ(marker().activeSelf(), !c.completes);
        EXPECT_EQ(arrowsOn(), !c.completes);
        // Removes both and runs a frame, so the old vehicle cannot meet the next destination at
        // the same spot.
        world.destroy(v);
        world.destroy(d.gameObject());
        world.frame();
    }
}

TEST_F(DestinationTest, PlayerDestinationTakesAnythingTaggedPlayer) {
    for (const std::string tag : {"Player", "Tractor", "Untagged"}) {
        SCOPED_TRACE(tag);
        fw::restoreClassState();
        arrows.clear();
        manager();
        auto& d = destination<DetectTrigger>("Gate", {0, 0, 0});
        d.gameObject().setActive(true);
        // Has no machinery, which shows that the tag alone decides here.
        fw::GameObject& v = vehicle(tag, false, MachineType::Tractor);
        driveX(v, 20);
        const bool completes = tag == "Player";
        EXPECT_EQ(d.done, completes);
        EXPECT_EQ(d.gameObject().activeSelf(), !completes);
        EXPECT_EQ(marker().activeSelf(), !completes);
        EXPECT_EQ(arrowsOn(), !completes);
        world.destroy(v);
        world.destroy(d.gameObject());
        world.frame();
    }
}

TEST_F(DestinationTest, SecondDestinationMovesTheMarkerAndRetargetsEveryArrow) {
    manager();
    auto& first = destination<DetectTriggerTag>("First", {10, 0, 5});
    first.tagtoDetect = {"Tractor"};
    auto& second = destination<DetectTrigger>("Second", {-30, 1, 40});
    first.gameObject().setActive(true);
    // Checked without running a frame: activation itself moves the marker.
    EXPECT_EQ(marker().transform().position(), (Vec3{10, 0, 5}));
    EXPECT_EQ(first.Elemental.get(), &marker());
    expectArrowsAt(first.gameObject());

    second.gameObject().setActive(true);
    EXPECT_TRUE(marker().activeSelf());
    EXPECT_EQ(marker().transform().position(), (Vec3{-30, 1, 40}));
    expectArrowsAt(second.gameObject());
    // The first destination is still active, and a frame must not let it take the arrows back.
    world.frame();
    expectArrowsAt(second.gameObject());
}

TEST_F(DestinationTest, WithoutDirectionTheArrowsAreNeitherMovedNorHidden) {
    manager();
    auto& guided = destination<DetectTrigger>("Guided", {50, 0, 0});
    guided.gameObject().setActive(true);
    auto& plain = destination<DetectTriggerTag>("Plain", {0, 0, 0});
    plain.tagtoDetect = {"Tractor"};
    // Without direction the destination still takes the marker but leaves the arrows on the guided
    // one.
    plain.HasDirection = false;
    plain.gameObject().setActive(true);
    EXPECT_EQ(marker().transform().position(), (Vec3{0, 0, 0}));
    expectArrowsAt(guided.gameObject());

    // machineType keeps its default here, and a Trolly vehicle meets it.
    fw::GameObject& v = vehicle("Tractor", true, MachineType::Trolly);
    driveX(v, 20);
    EXPECT_TRUE(plain.done);
    // The marker goes off although the guided destination is still pending, because it was last
    // claimed by the one just completed.
    EXPECT_FALSE(marker().activeSelf());
    expectArrowsAt(guided.gameObject());

    auto& later = destination<DetectTriggerTag>("Later", {5, 0, 5});
    later.HasDirection = false;
    later.gameObject().setActive(true);
    // Hiding a pending destination normally switches the arrows off, but not one without
    // direction.
    later.gameObject().setActive(false);
    expectArrowsAt(guided.gameObject());
}

// Hiding is not completing: the arrows go off while done stays false.
TEST_F(DestinationTest, HidingAPendingMachineDestinationSwitchesTheArrowsOff) {
    manager();
    auto& d = destination<DetectTriggerTag>("Market", {0, 0, 0});
    d.tagtoDetect = {"Tractor"};
    d.gameObject().setActive(true);
    EXPECT_TRUE(arrowsOn());
    d.gameObject().setActive(false);
    EXPECT_FALSE(d.done);
    EXPECT_FALSE(arrowsOn());
}

TEST_F(DestinationTest, CompletedFromOutsideItStaysDoneAndNeverRearms) {
    manager();
    auto& tagged = destination<DetectTriggerTag>("Market", {0, 0, 0});
    tagged.tagtoDetect = {"Tractor"};
    auto& plain = destination<DetectTrigger>("Gate", {0, 0, 20});
    tagged.gameObject().setActive(true);
    plain.gameObject().setActive(true);
    world.frame();
    // Called directly, with no vehicle involved, and has the same effect on the destination as a
    // vehicle driving in.
    plain.Check_Completed();
    EXPECT_TRUE(plain.done);
    EXPECT_FALSE(plain.gameObject().activeSelf());
    EXPECT_TRUE(arrowsOn());  // The player destination leaves the arrows to the others.
    tagged.Check_Completed();
    EXPECT_TRUE(tagged.done);
    EXPECT_FALSE(tagged.gameObject().activeSelf());
    EXPECT_FALSE(arrowsOn());

    // Activation shows the arrows again even though done is still true.
    tagged.gameObject().setActive(true);
    EXPECT_TRUE(arrowsOn());
    fw::GameObject& v = vehicle("Tractor", true, MachineType::Trolly);
    driveX(v, 20);
    EXPECT_TRUE(tagged.done);
    EXPECT_TRUE(tagged.gameObject().activeSelf());  // Entering a done destination does nothing.
}

// No manager is made, so there is no marker to hold and Elemental stays empty, yet driving in
// still completes and hides the destination.
TEST_F(DestinationTest, WithoutALevelManagerADestinationOnlyChangesItself) {
    auto& d = destination<DetectTriggerTag>("Market", {0, 0, 0});
    d.tagtoDetect = {"Tractor"};
    d.gameObject().setActive(true);
    EXPECT_FALSE(d.Elemental);
    fw::GameObject& v = vehicle("Tractor", true, MachineType::Trolly);
    driveX(v, 20);
    EXPECT_TRUE(d.done);
    EXPECT_FALSE(d.gameObject().activeSelf());
}

}  // namespace
}  // namespace guidance_test
