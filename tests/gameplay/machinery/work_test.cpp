// Work volumes over real tiles: which machine changes which field, the work effect and its
// time-out, raised implements.

#include "tests/gameplay/machinery/machinery_fixture.h"

namespace machinery_test {
namespace {

// `changes` and `effect` are separate because some machines change a tile without showing an
// effect: seeding, watering and spraying expect true and false.
struct WorkCase {
    MachineType machine;
    CropStatus status;
    FarmType farm;
    bool changes;
    bool effect;
};

// Builds the text that tells the cases apart in failure messages, for instance "Plowing_Machine
// over Plained Wheat". Each enum value is used directly as an index into its name table, so the
// tables must follow the numeric order of the values.
std::string describe(const WorkCase& c) {
    return std::string(fwEnumNames(c.machine)[static_cast<std::size_t>(c.machine)]) + " over " +
           fwEnumNames(c.status)[static_cast<std::size_t>(c.status)] + " " +
           fwEnumNames(c.farm)[static_cast<std::size_t>(c.farm)];
}

class WorkTest : public MachineryTest, public ::testing::WithParamInterface<WorkCase> {};

// The machine is lowered, then placed with its work volume on the middle tile.
TEST_P(WorkTest, ALoweredMachineChangesOnlyTheFieldsItHandles) {
    const WorkCase c = GetParam();
    buildField(3, c.status, c.farm);
    Working work;
    fw::GameObject* machine = nullptr;
    float workZ = 0;
    if (isImplement(c.machine)) {
        buildTractor();
        world.frame();
        machinery->SwitchMachines(c.machine);
        machinery->ChangeMachineStatus();
        work = mounted[static_cast<std::size_t>(toolIndex(c.machine))];
        machine = tractor;
        workZ = kTractorWorkZ;
        // activeInHierarchy also requires the parents to be active, so this covers the mounted
        // model as well as the lowered part. Without it, the cases that expect no change would
        // pass with the implement still raised.
        ASSERT_TRUE(work.part->activeInHierarchy()) << "lowered: " << describe(c);
    } else {
        FarmingMachinery& m = buildHarvester(c.machine, work);
        world.frame();
        m.ChangeMachineStatus();
        machine = &m.gameObject();
        workZ = kHeaderWorkZ;
    }
    // Placement comes after lowering, so the volume is already active when it reaches the tile.
    // Tile 1 is the middle of three, which leaves a neighbour on either side to show a volume that
    // reaches too far.
    placeOver(*machine, workZ, 1);
    world.frame();

    EXPECT_EQ(tile(1).Interacted, c.changes) << describe(c);
    // Together with the line before, a count of 1 means that the middle tile changed and its
    // neighbours did not.
    EXPECT_EQ(changedTiles(), c.changes ? 1 : 0) << describe(c);
    EXPECT_FLOAT_EQ(field->triggerCounter, c.changes ? 1.f : 0.f) << describe(c);
    EXPECT_EQ(work.effect->activeSelf(), c.effect) << describe(c);
    // The touched tile is remembered even when the machine cannot work it, so this holds in the
    // cases without a change too and proves that contact took place.
    EXPECT_EQ(work.trigger->_crop.get(), &tile(1)) << "the tile last touched: " << describe(c);
}

// Each machine has a case it handles and at least one it must leave alone. The harvester cases
// vary crop and ripeness separately: the wheat one refuses ripe corn and also wheat that is not
// yet ripe.
INSTANTIATE_TEST_SUITE_P(
    Machinery, WorkTest,
    ::testing::Values(
        WorkCase{MachineType::Plowing_Machine, CropStatus::Plained, FarmType::Wheat, true, true},
        WorkCase{MachineType::Plowing_Machine, CropStatus::Cultivated, FarmType::Wheat, false,
                 false},
        WorkCase{MachineType::Plaining_Machine, CropStatus::Cultivated, FarmType::Corn, true, true},
        WorkCase{MachineType::Plaining_Machine, CropStatus::Plained, FarmType::Wheat, false, false},
        WorkCase{MachineType::Seeding_Machine, CropStatus::Plowed, FarmType::Wheat, true, false},
        WorkCase{MachineType::Seeding_Machine, CropStatus::SowedSeeds, FarmType::Wheat, false,
                 false},
        WorkCase{MachineType::Watering_Machine, CropStatus::SowedSeeds, FarmType::Corn, true,
                 false},
        WorkCase{MachineType::Watering_Machine, CropStatus::Waterd, FarmType::Corn, false, false},
        WorkCase{MachineType::Spraying_Machine, CropStatus::Waterd, FarmType::Wheat, true, false},
        WorkCase{MachineType::Spraying_Machine, CropStatus::Pesticide_Sprayed, FarmType::Wheat,
                 false, false},
        WorkCase{MachineType::Harvestor_Wheat, CropStatus::Riped, FarmType::Wheat, true, true},
        WorkCase{MachineType::Harvestor_Wheat, CropStatus::Riped, FarmType::Corn, false, false},
        WorkCase{MachineType::Harvestor_Wheat, CropStatus::Pesticide_Sprayed, FarmType::Wheat,
                 false, false},
        WorkCase{MachineType::Harvestor_Corn, CropStatus::Riped, FarmType::Corn, true, true},
        WorkCase{MachineType::Harvestor_Corn, CropStatus::Riped, FarmType::Wheat, false, false}));

TEST_F(MachineryTest, ARaisedImplementChangesNothingWhateverItTouches) {
    buildField(3, CropStatus::Plained);
    buildTractor();
    world.frame();
    machinery->SwitchMachines(MachineType::Plowing_Machine);
    for (int i = 0; i < 3; ++i) placeOver(*tractor, kTractorWorkZ, i);
    EXPECT_EQ(changedTiles(), 0);
    EXPECT_FALSE(machinery->isReady);

    // The test runs no frame between the two toggles, although the tractor still stands over the
    // last tile. The second sweep then shows that having been lowered once leaves nothing working.
    machinery->ChangeMachineStatus();  // Lowered, then raised again.
    machinery->ChangeMachineStatus();
    for (int i = 0; i < 3; ++i) placeOver(*tractor, kTractorWorkZ, i);
    EXPECT_EQ(changedTiles(), 0);
}

// Two presses are tried in each state, so a toggle that only takes hold on the second press is
// caught as well.
TEST_F(MachineryTest, TheTrolleyAndTheBareTractorCannotBeLowered) {
    buildTractor();
    world.frame();
    for (int press = 0; press < 2; ++press) {
        machinery->ChangeMachineStatus();
        EXPECT_FALSE(machinery->isReady) << "bare tractor, press " << press;
    }
    machinery->SwitchMachines(MachineType::Trolly);
    for (int press = 0; press < 2; ++press) {
        machinery->ChangeMachineStatus();
        EXPECT_FALSE(machinery->isReady) << "trolley, press " << press;
        EXPECT_FALSE(
            mounted[static_cast<std::size_t>(toolIndex(MachineType::Trolly))].part->activeSelf());
    }
}

TEST_F(MachineryTest, AHarvesterHeaderTogglesWithTheMachineButton) {
    Working header;
    FarmingMachinery& m = buildHarvester(MachineType::Harvestor_Corn, header);
    world.frame();
    // The header starts raised, so the first press lowers it. Flag and part are compared after
    // each press because they must move together.
    for (bool expected : {true, false, true}) {
        m.ChangeMachineStatus();
        EXPECT_EQ(m.isReady, expected);
        EXPECT_EQ(header.part->activeSelf(), expected);
    }
    EXPECT_EQ(m._machineType, MachineType::Harvestor_Corn);
}

// Driving a lowered plaining machine across a cultivated field changes every tile it passes
// and keeps the dust on until 1 s after the last change.
TEST_F(MachineryTest, TheWorkEffectGoesOffOneSecondAfterTheLastChange) {
    buildField(3, CropStatus::Cultivated);
    buildTractor({0, 0, 18});
    world.frame();
    machinery->SwitchMachines(MachineType::Plaining_Machine);
    machinery->ChangeMachineStatus();
    const Working& work =
        mounted[static_cast<std::size_t>(toolIndex(MachineType::Plaining_Machine))];
    auto* car = tractor->getComponent<fw::VehicleController>();
    // Driver control and drag are switched off so that the tractor rolls over the field at the
    // speed set below.
    car->canControl = false;
    car->drag = 0;
    car->setSpeed(4);

    // A negative firstChange means that no tile has changed yet. Until then the effect is not
    // checked, since it has had no reason to start.
    double firstChange = -1, lastChange = -1;
    int seen = 0;
    // The loop ends on the frame in which the third tile changes, so the waits below count from
    // that change. The limit of 180 frames keeps a tractor that misses the field from looping
    // forever.
    for (int i = 0; i < 180 && seen < 3; ++i) {
        world.frame();
        const int now = changedTiles();
        if (now > seen) {
            lastChange = world.time().time;
            if (firstChange < 0) firstChange = lastChange;
            seen = now;
        } else if (firstChange >= 0) {
            EXPECT_TRUE(work.effect->activeSelf()) << "between changes at " << world.time().time;
        }
    }
    ASSERT_EQ(seen, 3);
    EXPECT_TRUE(tile(2).Interacted);
    car->setSpeed(0);  // Off the field: no more changes.
    // The two waits bracket the time-out: 0.9 s is just short of one second, and 0.2 s more makes
    // 1.1 s, just past it.
    frames(0.9);
    EXPECT_TRUE(work.effect->activeSelf()) << "0.9 s after the last change";
    frames(0.2);
    EXPECT_FALSE(work.effect->activeSelf()) << "1.1 s after the last change";
    EXPECT_GE(work.trigger->currentTime, work.trigger->DisableTime);
}

}  // namespace
}  // namespace machinery_test
