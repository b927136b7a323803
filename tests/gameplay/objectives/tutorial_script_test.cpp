/*
 * Tests the tutorial, which leads the player through opening a gate, taking a vehicle, lowering
 * the implement, driving to the field and working it. The first test goes through the stages in
 * order and checks the line, the hints and the money after each one. The second finishes the field
 * first and expects the level to complete at once, with the earlier stages left open.
 */
#include <string>
#include <vector>

#include "gameplay/level/level_table.h"
#include "gameplay/objectives/tutorial_script.h"
#include "tests/gameplay/objectives/objective_fixture.h"

namespace objectives_test {
namespace {

class TutorialScriptTest : public ObjectiveTest {
  public:
    fw::GameObject* gate = nullptr;
    std::vector<fw::GameObject*> hints;
    fw::GameObject* goal = nullptr;

    Tutorial_Script& make() {
        buildScene(true);
        gate = &hintObject("Gate");
        for (int i = 1; i <= 3; ++i) hints.push_back(&hintObject("Hint" + std::to_string(i)));
        goal = &destination("Field entrance");
        return script<Tutorial_Script>([&](Tutorial_Script& s) {
            s.checkWheat = true;
            s._wheatCropStatus = CropStatus::Cultivated;
            s.Objectives_Text = {"open the gate", "take the tractor", "lower the plough",
                                 "drive to the field", "plough the field"};
            // Order matters, as the script goes by position: the gate, the hints for the first
            // three stages, then the destination.
            s.Activities = {gate->ref(), hints[0]->ref(), hints[1]->ref(), hints[2]->ref(),
                            goal->ref()};
        });
    }
    void openGate() { gate->getComponent<fw::Animator>()->SetBool("open", true); }
    std::vector<bool> hintStates() const {
        std::vector<bool> out;
        for (const fw::GameObject* h : hints) out.push_back(hintOn(*h));
        return out;
    }
};

TEST_F(TutorialScriptTest, WalksThePlayerThroughTheStagesWithHintsLinesAndBonuses) {
    Tutorial_Script& s = make();
    settle();
    EXPECT_EQ(banner(0), "open the gate");
    EXPECT_EQ(hintStates(), (std::vector<bool>{true, false, false}));

    // The conditions of the next three stages are made true while the gate is still shut, and none
    // may be taken early. They are withdrawn again below, because otherwise the loop could not
    // show that each stage waits for its own trigger.
    drive(1);
    machinery(1).isReady = true;
    reach(*goal);
    run(0.5);
    EXPECT_FALSE(s.Objectives[0]) << "later stages wait for the first";
    EXPECT_FALSE(s.Objectives[1]);
    drive(0);
    machinery(1).isReady = false;
    goal->getComponent<DetectTriggerTag>()->done = false;

    // The line and the hints are those expected after the action, so they belong to the stage that
    // follows it.
    struct Step {
        std::function<void()> act;
        std::string line;
        std::vector<bool> hints;
    };
    const std::vector<Step> steps = {
        {[&] { openGate(); }, "take the tractor", {false, true, false}},
        {[&] { drive(1); }, "lower the plough", {false, false, true}},
        {[&] { machinery(1).isReady = true; }, "drive to the field", {false, false, false}},
        {[&] { reach(*goal); }, "plough the field", {false, false, false}},
    };
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        steps[k].act();
        world.frame();
        EXPECT_TRUE(s.Objectives[k]);
        EXPECT_EQ(money(), 100 * static_cast<int>(k + 1));
        EXPECT_EQ(hintStates(), steps[k].hints);
        settle();
        EXPECT_EQ(banner(0), steps[k].line);
        // The index stays in range: k ends at 3 and Objectives has five entries, the last being
        // the field itself.
        EXPECT_FALSE(s.Objectives[k + 1]);
    }
    EXPECT_TRUE(goal->activeSelf()) << "shown once the implement was lowered";

    wheat->CurrentProgress = 100;
    world.frame();
    EXPECT_TRUE(s.levelComplete);
    // Four stage bonuses of 100 from the loop and one more for the field.
    EXPECT_EQ(money(), 500);
    run(Level_Manager::kLevelEndDelay + 0.1);
    EXPECT_EQ(money(),
              500 + Tutorial_Script::kLevelScore + LevelTable::active().at(kLevel)->reward);
}

TEST_F(TutorialScriptTest, AFieldDoneBeforeTheEarlierStagesCompletesAtOnce) {
    Tutorial_Script& s = make();
    settle();
    // 39 of 40 tiles is 97.5% and is still not enough; this level wants the whole field.
    work(*wheat, 39);
    world.frame();
    EXPECT_FALSE(s.levelComplete);
    work(*wheat, 1);
    world.frame();
    EXPECT_TRUE(s.levelComplete);
    EXPECT_EQ(completions(), 1u);
    EXPECT_EQ(s.Objectives, (std::vector<bool>{false, false, false, false, true}));
    // One bonus, for the field alone: the four skipped stages pay nothing.
    EXPECT_EQ(money(), 100);
    // Opening the gate would normally take the first stage, which shows that a completed script no
    // longer tests its stages.
    openGate();
    run(1);
    EXPECT_FALSE(s.Objectives[0]) << "nothing moves after completion";
    EXPECT_EQ(completions(), 1u);
}

}  // namespace
}  // namespace objectives_test
