/*
 * Tests a four-stage level: harvest a field, hitch the trolley, reach the market, then bring the
 * trolley home. One test follows the growing stage bonuses up to the final payment, another
 * follows the hints and the actions flags as the player changes vehicles. The last one gives the
 * script too few objects and expects it to stop at the stage that needs them. Stages are triggered
 * by changing tiles, machine types or destination flags, followed by a frame.
 */
#include <functional>
#include <string>
#include <vector>

#include "gameplay/level/level_table.h"
#include "gameplay/objectives/l7_script.h"
#include "tests/gameplay/objectives/objective_fixture.h"

namespace objectives_test {
namespace {

class L7ScriptTest : public ObjectiveTest {
  public:
    fw::GameObject* startHint = nullptr;
    fw::GameObject* harvesterHint = nullptr;
    fw::GameObject* tractorHint = nullptr;
    fw::GameObject* first = nullptr;
    fw::GameObject* second = nullptr;
    fw::GameObject* buyers = nullptr;

    L7_Script& make() {
        buildScene(true);
        startHint = &hintObject("StartHint");
        harvesterHint = &hintObject("HarvesterHint");
        tractorHint = &hintObject("TractorHint");
        first = &destination("Market");
        second = &destination("Farm");
        buyers = &inactive("Buyers");
        return script<L7_Script>([&](L7_Script& s) {
            s.checkCorn = true;
            s._cornCropStatus = CropStatus::Riped;
            s.Objectives_Text = {"harvest the corn", "hitch the trolley", "go to the market",
                                 "bring it home"};
            // The script finds these objects by position, so the order matters: slot 0 stays
            // empty, 1 and 2 are the hints for the harvest, 3 and 4 the tractor and its hint, 5
            // and 6 the destinations in travel order, and 7 the buyers.
            s.Activities = {{},
                            startHint->ref(),
                            harvesterHint->ref(),
                            vehicles[0]->ref(),
                            tractorHint->ref(),
                            first->ref(),
                            second->ref(),
                            buyers->ref()};
        });
    }
};

TEST_F(L7ScriptTest, BonusesGrowByAHundredAtEachStageBeforeTheCompletionPayment) {
    L7_Script& s = make();
    settle();
    // The order is that of the stages. The harvester is never driven here, because the harvest
    // stage goes by the worked tiles and not by who drives.
    const std::vector<std::function<void()>> stages = {
        [&] { work(*corn, 29); },
        [&] { machinery(0)._machineType = MachineType::Trolly; },
        [&] { reach(*first); },
        [&] { reach(*second); },
    };
    int paid = 0;
    for (std::size_t k = 0; k < stages.size(); ++k) {
        SCOPED_TRACE(k);
        stages[k]();
        world.frame();
        // The third stage (k = 2) pays 300, which brings the total to 100 + 200 + 300 = 600; the
        // fourth adds 400 and makes 1000.
        const int bonus = 100 * static_cast<int>(k + 1);
        paid += bonus;
        EXPECT_TRUE(s.Objectives[k]);
        EXPECT_EQ(s._score, bonus);
        EXPECT_EQ(money(), paid);
        settle();
    }
    EXPECT_EQ(paid, 1000);
    EXPECT_EQ(completions(), 1u);
    // No extra 0.1 s is needed, because the settle() in the last round has already run after
    // completion.
    run(Level_Manager::kLevelEndDelay);
    EXPECT_EQ(money(), 1000 + L7_Script::kLevelScore + LevelTable::active().at(kLevel)->reward);
}

TEST_F(L7ScriptTest, HintsPointAtTheVehicleToTakeUntilThePlayerTakesIt) {
    L7_Script& s = make();
    settle();
    EXPECT_TRUE(hintOn(*startHint));
    EXPECT_TRUE(hintOn(*harvesterHint));
    EXPECT_FALSE(s.actions[0]);

    // Vehicle 2 is the corn harvester, the one that fits the watched corn field.
    drive(2);
    world.frame();
    EXPECT_TRUE(s.actions[0]);
    EXPECT_FALSE(hintOn(*harvesterHint));
    EXPECT_FALSE(hintOn(*startHint));
    // The harvest is still unfinished, so going back to the tractor must undo the flag and bring
    // the hint back.
    drive(0);
    world.frame();
    EXPECT_FALSE(s.actions[0]) << "leaving the harvester brings its hint back";
    EXPECT_TRUE(hintOn(*harvesterHint));

    drive(2);
    work(*corn, 29);
    world.frame();
    ASSERT_TRUE(s.Objectives[0]);
    EXPECT_TRUE(highlighted(*tools[L7_Script::kTrolleyTool]));
    settle();
    EXPECT_EQ(banner(0), "hitch the trolley");
    EXPECT_TRUE(hintOn(*startHint));
    EXPECT_TRUE(hintOn(*tractorHint));
    EXPECT_FALSE(s.actions[1]);

    // The tractor is vehicle 0. Once the harvest is done, the start hint serves again for this
    // second change of vehicle.
    drive(0);
    world.frame();
    EXPECT_TRUE(s.actions[1]);
    EXPECT_FALSE(hintOn(*startHint));
    EXPECT_FALSE(hintOn(*tractorHint));

    machinery(0)._machineType = MachineType::Trolly;
    world.frame();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    reach(*first);
    world.frame();
    EXPECT_TRUE(second->activeSelf());
    EXPECT_TRUE(buyers->activeSelf());
    settle();
    EXPECT_EQ(banner(0), "bring it home");
}

TEST_F(ObjectiveTest, AScriptGivenTooFewObjectsStallsWithoutHarm) {
    buildScene(false, 4);
    auto& s = script<L7_Script>([](L7_Script& l) {
        l.checkWheat = true;
        // Both lists are emptied and Activities is never filled. The four entries found later show
        // that the script restores the size of Objectives itself.
        l.Objectives = {};
        l.actions = {};
    });
    settle();
    // Setting the progress directly finishes the harvest without working tiles, so the script
    // moves on to the stage whose tractor is absent.
    wheat->CurrentProgress = 100;
    run(1);
    EXPECT_EQ(s.Objectives.size(), 4u);
    EXPECT_TRUE(s.Objectives[0]);
    EXPECT_FALSE(s.Objectives[1]) << "no tractor to test";
    EXPECT_FALSE(s.levelComplete);
}

}  // namespace
}  // namespace objectives_test
