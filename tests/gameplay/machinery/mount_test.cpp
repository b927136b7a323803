// Mounting from the world and dropping back: positions, the Mount press rules, the tractor's
// collider tag, the ready flag across a drop.

#include <cmath>

#include "tests/gameplay/machinery/machinery_fixture.h"

namespace machinery_test {
namespace {

// The plough and the seeder are addressed by playerTools position, while tool() takes a
// MachineType. The two ways must keep naming the same implement, or a test parks at one and reads
// the trigger of the other.
constexpr std::size_t kPloughTool = 2;  // playerTools index of the plough.
constexpr std::size_t kSeeder = 4;

// The three axes are compared separately with non-fatal checks, so a bad position shows every axis
// that is off. The tolerance of a thousandth absorbs float rounding in the transforms.
void expectNear(fw::Vec3 a, fw::Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

// Angle in degrees between two unit quaternions. Their dot product is the cosine of half the
// angle, hence the doubling: a dot of about 0.7071 gives 45 degrees from acos, so 90 in all.
float angleBetween(fw::Quat a, fw::Quat b) {
    // The absolute value is needed because q and -q are the same rotation; without it two equal
    // headings could come out as 360 degrees apart.
    const float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can push the dot of two equal rotations slightly above 1, where acos returns NaN
    // and an EXPECT_LT on it would fail. The clamp turns that case into an angle of 0.
    return 2 * std::acos(std::min(1.f, d)) * 180.f / 3.14159265f;
}

// Whether the world implements are made before or after the tractor decides which of the two
// sees a Mount press first in the frame; the outcome must not depend on it.
class MountTest : public MachineryTest, public ::testing::WithParamInterface<bool> {
  protected:
    // Exactly one of the two buildTools calls runs, so the parameter changes creation order and
    // nothing else. The tractor starts well away from the implements, and one frame passes before
    // a test parks it.
    void build() {
        if (GetParam()) buildTools();
        buildTractor({-30, 0, 0});
        if (!GetParam()) buildTools();
        buildLevel();
        world.frame();
    }
};

// Follows one plough through a whole cycle. Two objects stand for it, the one in the world and the
// model on the tractor, and each press swaps which of them is active.
TEST_P(MountTest, MountShowsTheImplementOnTheTractorAndDropPutsItBackWhereItSat) {
    build();
    parkAt(*tools[kPloughTool]);
    FarmingMachineryPart& plough = tool(MachineType::Plowing_Machine);
    // A Mount press depends on this state, so it is checked first: if the mount below fails, these
    // lines tell whether the trigger or the press handling was at fault.
    EXPECT_TRUE(plough.inTrigger);
    EXPECT_EQ(plough.enterTransfrom, tractor->ref());

    pressMount();
    EXPECT_EQ(machinery->_machineType, MachineType::Plowing_Machine);
    EXPECT_TRUE(machinery->isMounted);
    EXPECT_FALSE(machinery->isReady);
    fw::GameObject& onTractor = *machinery->PlowingMachine.MainObject;
    EXPECT_TRUE(onTractor.activeSelf());
    EXPECT_FALSE(machinery->PlowingMachine.InteractingObject->activeSelf()) << "mounted raised";
    EXPECT_FALSE(tools[kPloughTool]->activeSelf()) << "the world plough now lives on the tractor";
    EXPECT_LT(
        angleBetween(tractor->transform().rotation(), tools[kPloughTool]->transform().rotation()),
        0.1f)
        << "the tractor takes the implement's heading";
    EXPECT_TRUE(fadeImage->enabled()) << "the screen fades";

    // Drive somewhere else, turned, and drop it there.
    tractor->transform().setPosition({-40, 0, 15});
    tractor->transform().setEulerAngles({0, 75, 0});
    world.frame();
    // The pose is read from the model before the press, because that is what the world plough has
    // to take over when the model is hidden.
    const fw::Vec3 sat = onTractor.transform().position();
    const fw::Quat turned = onTractor.transform().rotation();
    pressMount();
    EXPECT_TRUE(tools[kPloughTool]->activeSelf());
    expectNear(tools[kPloughTool]->transform().position(), sat, "dropped where it sat");
    EXPECT_LT(angleBetween(tools[kPloughTool]->transform().rotation(), turned), 0.1f);
    EXPECT_EQ(machinery->_machineType, MachineType::Tractor);
    EXPECT_FALSE(machinery->isMounted);
    // Every implement is checked, not just the plough, so a drop that leaves another model or work
    // part switched on is caught too.
    for (std::size_t i = 0; i < kImplements.size(); ++i) {
        const MachineryEquipment& e = *machinery->equipmentFor(kImplements[i]);
        EXPECT_FALSE(e.MainObject->activeSelf()) << i;
        EXPECT_FALSE(e.InteractingObject->activeSelf()) << i;
    }
}

// The press finds two possible actions, dropping the plough and mounting the seeder whose volume
// the tractor stands in. Only the first may happen; doing both in one press would leave the
// tractor mounted.
TEST_P(MountTest, APressWhileMountedInAnotherImplementsVolumeOnlyDrops) {
    build();
    parkAt(*tools[kPloughTool]);
    pressMount();
    ASSERT_TRUE(machinery->isMounted);
    parkAt(*tools[kSeeder]);
    ASSERT_TRUE(tool(MachineType::Seeding_Machine).inTrigger);

    pressMount();
    EXPECT_FALSE(machinery->isMounted);
    EXPECT_EQ(machinery->_machineType, MachineType::Tractor);
    EXPECT_TRUE(tools[kSeeder]->activeSelf()) << "the seeder was not mounted, so it stays";
    EXPECT_TRUE(tools[kPloughTool]->activeSelf()) << "the plough is back in the world";

    // The next press mounts one of the two implements around the tractor; none is lost.
    pressMount();
    ASSERT_TRUE(machinery->isMounted);
    const bool seeder = machinery->_machineType == MachineType::Seeding_Machine;
    EXPECT_TRUE(seeder || machinery->_machineType == MachineType::Plowing_Machine);
    // The world copy of an implement is active exactly when it is not the mounted one. With the
    // seeder mounted, `seeder` is true, so the world seeder must be hidden and the world plough
    // shown; with the plough mounted it is the reverse.
    EXPECT_NE(tools[kSeeder]->activeSelf(), seeder);
    EXPECT_EQ(tools[kPloughTool]->activeSelf(), seeder);
}

INSTANTIATE_TEST_SUITE_P(Machinery, MountTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "ToolsBeforeTractor" : "TractorBeforeTools";
                         });

// isReady and the lowered part run out of step after a drop. The flag goes true on lowering, stays
// true through the drop and the second mount, then false and true on the two toggles, while the
// part is down only after the first lowering and the last toggle.
TEST_F(MachineryTest, DroppingKeepsTheReadyFlagSoTheNextMountNeedsTwoPresses) {
    buildTools();
    buildTractor({-30, 0, 0});
    buildLevel();
    world.frame();
    parkAt(*tools[kPloughTool]);
    pressMount();
    const MachineryEquipment& plough = machinery->PlowingMachine;
    level->ActivateMachine();  // The HUD's machine button, as a message to the driven vehicle.
    ASSERT_TRUE(machinery->isReady);
    ASSERT_TRUE(plough.InteractingObject->activeSelf());

    pressMount();  // Dropped lowered: the plough lies behind the tractor, inside its volume.
    EXPECT_FALSE(machinery->isMounted);
    EXPECT_TRUE(machinery->isReady);
    ASSERT_TRUE(tool(MachineType::Plowing_Machine).inTrigger);

    pressMount();
    ASSERT_EQ(machinery->_machineType, MachineType::Plowing_Machine);
    EXPECT_TRUE(machinery->isReady);
    EXPECT_FALSE(plough.InteractingObject->activeSelf()) << "mounted raised";
    // This toggle only turns the leftover true into false, so the plough stays up. The next one
    // turns false into true and lowers it.
    machinery->ChangeMachineStatus();
    EXPECT_FALSE(machinery->isReady);
    EXPECT_FALSE(plough.InteractingObject->activeSelf());
    machinery->ChangeMachineStatus();
    EXPECT_TRUE(machinery->isReady);
    EXPECT_TRUE(plough.InteractingObject->activeSelf());
}

// Calls SwitchMachines directly, without trigger or key press, to show that the rule sits in that
// method. The type asked for in the second call is ignored and the machine type falls back to
// Tractor.
TEST_F(MachineryTest, AMountRequestWhileMountedOnlyDrops) {
    buildTools();
    buildTractor({-30, 0, 0});
    buildLevel();
    world.frame();
    machinery->SwitchMachines(MachineType::Trolly);
    EXPECT_TRUE(machinery->Trolly.MainObject->activeSelf());
    machinery->SwitchMachines(MachineType::Seeding_Machine);
    EXPECT_FALSE(machinery->isMounted);
    EXPECT_EQ(machinery->_machineType, MachineType::Tractor);
    EXPECT_FALSE(machinery->SeedingMachine.MainObject->activeSelf());
    EXPECT_FALSE(machinery->Trolly.MainObject->activeSelf());
}

struct TagCase {
    const char* tag;
    bool arms;
};

class TractorTagTest : public MachineryTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TractorTagTest, OnlyAColliderTaggedTractorArmsTheMount) {
    buildTools();
    buildTractor({-30, 0, 0});
    buildLevel();
    // The tag is set before the tractor is parked, so it is already in place when the collider
    // enters the plough's volume.
    tractor->setTag(GetParam().tag);
    world.frame();
    parkAt(*tools[kPloughTool]);
    EXPECT_EQ(tool(MachineType::Plowing_Machine).inTrigger, GetParam().arms) << GetParam().tag;
    pressMount();
    EXPECT_EQ(machinery->isMounted, GetParam().arms) << GetParam().tag;
    // The world plough must be hidden if the mount happened and still visible if it did not, so
    // its active state is the opposite of `arms`.
    EXPECT_NE(tools[kPloughTool]->activeSelf(), GetParam().arms) << GetParam().tag;
}

// The lower-case "tractor" case pins down that the tag comparison is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Machinery, TractorTagTest,
                         ::testing::Values(TagCase{"Tractor", true}, TagCase{"Player", false},
                                           TagCase{"Untagged", false}, TagCase{"tractor", false}));

TEST_F(MachineryTest, ATaggedColliderOnAChildMountsOnTheTractorItMovesWith) {
    buildTools();
    buildTractor({-30, 0, 0});
    buildLevel();
    tractor->setTag("Untagged");
    // With the root's own box off and its tag removed, the tagged box on the cab has to be what
    // arms the part. The part must still record the tractor and not the cab, since the whole
    // vehicle is turned to the implement's heading.
    tractor->getComponent<fw::BoxCollider>()->setEnabled(false);
    fw::GameObject& cab = world.createObject("Cab", tractor);
    cab.setTag("Tractor");
    cab.addComponent<fw::BoxCollider>();
    world.frame();
    parkAt(*tools[kSeeder]);
    EXPECT_EQ(tool(MachineType::Seeding_Machine).enterTransfrom, tractor->ref());
    pressMount();
    EXPECT_EQ(machinery->_machineType, MachineType::Seeding_Machine);
    EXPECT_LT(angleBetween(tractor->transform().rotation(), tools[kSeeder]->transform().rotation()),
              0.1f);
}

TEST_F(MachineryTest, LeavingOrDisablingThePartDisarmsIt) {
    buildTools();
    buildTractor({-30, 0, 0});
    buildLevel();
    world.frame();
    FarmingMachineryPart& plough = tool(MachineType::Plowing_Machine);
    parkAt(*tools[kPloughTool]);
    ASSERT_TRUE(plough.inTrigger);
    tractor->transform().setPosition({-30, 0, 0});
    world.frame();
    EXPECT_FALSE(plough.inTrigger);
    EXPECT_FALSE(plough.enterTransfrom);

    parkAt(*tools[kPloughTool]);
    ASSERT_TRUE(plough.inTrigger);
    // No frame is run before the checks, so the disabling itself has to clear both fields. A flag
    // left standing would let a later press mount from a stale trigger.
    plough.setEnabled(false);
    EXPECT_FALSE(plough.inTrigger);
    EXPECT_FALSE(plough.enterTransfrom);
    plough.setEnabled(true);
    // The tractor has not moved since the part was disabled. Enabling the part again does not
    // count as a new entry, so this press finds nothing armed.
    pressMount();
    EXPECT_FALSE(machinery->isMounted) << "disarmed until the tractor enters again";
}

TEST_F(MachineryTest, ATractorThatIsNotDrivenIgnoresMount) {
    buildTools();
    buildTractor({-30, 0, 0});
    buildLevel();
    world.frame();
    machinery->SwitchMachines(MachineType::Plowing_Machine);
    // The same press is made twice and only canControl differs. The second one drops the
    // implement, which proves that the first was ignored because of the flag and not because the
    // press never arrived.
    tractor->getComponent<fw::VehicleController>()->canControl = false;
    pressMount();
    EXPECT_TRUE(machinery->isMounted);
    tractor->getComponent<fw::VehicleController>()->canControl = true;
    pressMount();
    EXPECT_FALSE(machinery->isMounted);
}

// The return value is the resulting lowered state, not success: false comes back both when
// lowering is refused because the model is hidden and when the part is raised as asked.
TEST_F(MachineryTest, ToggleInteractingObjectNeedsTheModelOnTheTractor) {
    buildTractor();
    world.frame();
    MachineryEquipment& e = machinery->WateringMachine;
    EXPECT_FALSE(e.ToggleInteractingObject(true)) << "model hidden";
    EXPECT_FALSE(e.InteractingObject->activeSelf());
    e.Enable();
    EXPECT_TRUE(e.ToggleInteractingObject(true));
    EXPECT_TRUE(e.InteractingObject->activeSelf());
    EXPECT_FALSE(e.ToggleInteractingObject(false));
    EXPECT_FALSE(e.InteractingObject->activeSelf());
    // The part is lowered first so that Disable has something to switch off. activeSelf reads the
    // object's own flag, so hiding the part through a parent would not be enough.
    e.ToggleInteractingObject(true);
    e.Disable();
    EXPECT_FALSE(e.MainObject->activeSelf());
    EXPECT_FALSE(e.InteractingObject->activeSelf());
}

}  // namespace
}  // namespace machinery_test
