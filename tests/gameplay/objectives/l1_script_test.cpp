/*
 * Tests a level in which the player fetches an implement and then works one or two fields. The
 * fixture's make() sets up the wheat field and, on request, the corn field, with an extra object
 * that is shown for the corn. The tests set machine types and change tiles by hand, then let
 * frames pass so that the script can notice. Completion is followed through the end delay to the
 * final payment.
 */
#include "gameplay/objectives/l1_script.h"
#include "gameplay/level/level_table.h"
#include "tests/gameplay/objectives/objective_fixture.h"

namespace objectives_test {
namespace {

class L1ScriptTest : public ObjectiveTest {
  public:
    fw::GameObject* extra = nullptr;

    L1_Script& make(bool withCorn) {
        buildScene(true);
        extra = &inactive("CornHint");
        return script<L1_Script>([&](L1_Script& s) {
            s._machineType = MachineType::Seeding_Machine;
            s.checkWheat = true;
            s.checkCorn = withCorn;
            s._wheatCropStatus = CropStatus::Plowed;
            s._cornCropStatus = CropStatus::Plowed;
            s.Objectives_Text = {"fetch the seeder", "seed the wheat", "seed the corn"};
            s.Activities = {extra->ref()};
        });
    }
};

TEST_F(L1ScriptTest, FetchingTheImplementPaysAndPutsUpTheFieldLines) {
    L1_Script& s = make(true);
    settle();
    EXPECT_TRUE(highlighted(*tools[4]));
    EXPECT_EQ(banner(0), "fetch the seeder");
    // Two near misses come first: the wrong implement on the driven tractor, then the right one on
    // vehicle 1, which nobody drives. Neither may take the stage.
    machinery(0)._machineType = MachineType::Plowing_Machine;
    run(1);
    EXPECT_FALSE(s.Objectives[0]) << "the wrong implement";
    machinery(1)._machineType = MachineType::Seeding_Machine;
    run(1);
    EXPECT_FALSE(s.Objectives[0]) << "on a vehicle the player does not drive";
    machinery(0)._machineType = MachineType::Seeding_Machine;
    world.frame();
    EXPECT_TRUE(s.Objectives[0]);
    EXPECT_EQ(s._score, 100);
    EXPECT_EQ(money(), 100);
    settle();
    EXPECT_EQ(banner(0), "seed the wheat");
    EXPECT_EQ(banner(1), "seed the corn");
}

TEST_F(L1ScriptTest, CompletesAtThe29thTileOfTheLastFieldAndTheOutcomePaysScoreAndReward) {
    L1_Script& s = make(true);
    settle();
    machinery(0).SwitchMachines(MachineType::Seeding_Machine);
    world.frame();
    ASSERT_TRUE(s.Objectives[0]);
    // All 40 wheat tiles are done but corn stands at 28 of 40, or 70%, so one finished field must
    // not complete the level.
    work(*wheat, 40);
    work(*corn, 28);
    run(1);
    EXPECT_FALSE(s.Objectives[1]);
    EXPECT_EQ(completions(), 0u);
    EXPECT_TRUE(extra->activeSelf()) << "shown while the corn is worked";
    // Hiding the object by hand shows whether the script activates it again on the next frame or
    // did so just once.
    extra->setActive(false);
    world.frame();
    EXPECT_TRUE(extra->activeSelf()) << "shown again every frame";

    work(*corn, 1);
    // 29 of 40 tiles is 72.5%, the first whole tile count here that completes the field.
    EXPECT_FLOAT_EQ(corn->CurrentProgress, 72.5f);
    world.frame();
    EXPECT_TRUE(s.Objectives[1]);
    EXPECT_TRUE(s.levelComplete);
    EXPECT_EQ(completions(), 1u);
    EXPECT_EQ(money(), 200) << "two stage bonuses";

    run(Level_Manager::kLevelEndDelay + 0.1);
    EXPECT_EQ(money(), 200 + L1_Script::kLevelScore + LevelTable::active().at(kLevel)->reward);
    EXPECT_EQ(completions(), 1u);
}

TEST_F(L1ScriptTest, WithoutTheCornFieldNothingExtraIsShown) {
    L1_Script& s = make(false);
    settle();
    machinery(0).SwitchMachines(MachineType::Seeding_Machine);
    run(1.5);
    EXPECT_EQ(banner(0), "seed the wheat");
    EXPECT_EQ(banner(1), "");
    // 28 tiles leave the wheat one short, so the level is still open when the extra object is
    // checked.
    work(*wheat, 28);
    run(1);
    EXPECT_FALSE(extra->activeSelf());
    work(*wheat, 1);
    world.frame();
    EXPECT_TRUE(s.levelComplete);
}

}  // namespace
}  // namespace objectives_test
