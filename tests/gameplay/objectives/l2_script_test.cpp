/*
 * Tests a level that hitches a trolley and drives it to one destination, with and without an
 * object in NextCheck. Without one, arrival reports completion and leads to the payout; with one,
 * arrival shows that object and the level stays open. The deliver() helper plays both stages for
 * the tests that need an arrival.
 */
#include "gameplay/objectives/l2_script.h"
#include "gameplay/level/level_table.h"
#include "tests/gameplay/objectives/objective_fixture.h"

namespace objectives_test {
namespace {

class L2ScriptTest : public ObjectiveTest {
  public:
    fw::GameObject* goal = nullptr;
    fw::GameObject* next = nullptr;

    L2_Script& make(bool withNext) {
        buildScene(true);
        goal = &destination("Market");
        next = &inactive("NextObjective");
        return script<L2_Script>([&](L2_Script& s) {
            s.Objectives_Text = {"hitch the trolley"};
            s.Activities = {vehicles[0]->ref(), goal->ref()};
            if (withNext) s.NextCheck = next->ref();
        });
    }
    // Hitching must come first, since the destination is inactive until that stage is taken. A
    // failed ASSERT leaves just this helper, and the calling test goes on.
    void deliver(L2_Script& s) {
        machinery(0)._machineType = MachineType::Trolly;
        world.frame();
        ASSERT_TRUE(s.Objectives[0]);
        ASSERT_TRUE(goal->activeSelf());
        reach(*goal);
        world.frame();
    }
};

TEST_F(L2ScriptTest, TheDestinationShowsOnceTheTrolleyIsHitched) {
    L2_Script& s = make(false);
    settle();
    EXPECT_EQ(banner(0), "hitch the trolley");
    // The destination is marked as reached before the trolley is hitched, so a script that tested
    // its stages out of order would fail here.
    reach(*goal);
    machinery(0)._machineType = MachineType::Plowing_Machine;
    run(1);
    EXPECT_FALSE(s.Objectives[0]);
    EXPECT_FALSE(goal->activeSelf());
    EXPECT_FALSE(s.Objectives[1]) << "the destination waits for its turn";
}

TEST_F(L2ScriptTest, ReachingTheDestinationReportsWithoutANextCheck) {
    L2_Script& s = make(false);
    settle();
    deliver(s);
    EXPECT_TRUE(s.levelComplete);
    EXPECT_EQ(completions(), 1u);
    EXPECT_EQ(money(), 0) << "no stage bonuses";
    run(Level_Manager::kLevelEndDelay + 0.1);
    EXPECT_EQ(money(), L2_Script::kLevelScore + LevelTable::active().at(kLevel)->reward);
}

TEST_F(L2ScriptTest, WithANextCheckItShowsItOnceAndNeverReports) {
    L2_Script& s = make(true);
    settle();
    deliver(s);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(s.Objectives[1]);
    // Hidden again by hand, so that a script showing it each frame would be caught during the next
    // 5 s.
    next->setActive(false);
    run(5);
    EXPECT_FALSE(next->activeSelf()) << "shown once, not every frame";
    EXPECT_FALSE(s.levelComplete);
    EXPECT_EQ(completions(), 0u);
    EXPECT_EQ(money(), 0);
}

}  // namespace
}  // namespace objectives_test
