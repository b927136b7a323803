/*
 * Checks that a stage whose condition already holds is not taken while play is held at time scale
 * 0, and is taken in the first frame after play resumes. One test body serves several scripts: a
 * case builds its script, makes the condition true and hands back a question that tells whether
 * the stage has advanced. The body controls the time scale around that.
 */
#include <functional>
#include <ostream>
#include <string>

#include "gameplay/objectives/default_script.h"
#include "gameplay/objectives/l2_script.h"
#include "gameplay/objectives/tutorial_script.h"
#include "tests/gameplay/objectives/objective_fixture.h"

namespace objectives_test {
namespace {

// Builds a script, then makes its current stage's test hold; `advanced` tells whether the
// stage has been taken.
struct PauseCase {
    const char* name;
    // The returned function refers to the script and objects inside the test's world, so it may be
    // called only while that test is alive.
    std::function<std::function<bool()>(ObjectiveTest&)> arrange;
};
// GoogleTest calls this to describe a parameter in its output; without it the struct would be
// printed as raw bytes.
void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << c.name;
}

class PausedStageTest : public ObjectiveTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PausedStageTest, AHoldingStageWaitsForPlayToResume) {
    buildScene(false, 4);
    // Held before the script is built as well, so that its first frame already runs with play
    // stopped.
    world.setTimeScale(0);
    const std::function<bool()> advanced = GetParam().arrange(*this);
    // Needed a second time, because script() sets the time scale back to 1 before it returns.
    world.setTimeScale(0);
    for (int i = 0; i < 300; ++i) world.frame();
    EXPECT_FALSE(advanced());
    world.setTimeScale(1);
    // A single frame must be enough, since the condition has held all along.
    world.frame();
    EXPECT_TRUE(advanced());
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PausedStageTest,
    ::testing::Values(PauseCase{"FieldDone",
                                [](ObjectiveTest& t) -> std::function<bool()> {
                                    auto& s = t.script<Default_Script>(
                                        [](Default_Script& d) { d.checkWheat = true; });
                                    t.wheat->CurrentProgress = 100;
                                    return [&s] { return s.levelComplete; };
                                }},
                      PauseCase{"TrolleyHitched",
                                [](ObjectiveTest& t) -> std::function<bool()> {
                                    fw::GameObject& goal = t.destination("Goal");
                                    auto& s = t.script<L2_Script>([&](L2_Script& l) {
                                        l.Activities = {t.vehicles[0]->ref(), goal.ref()};
                                    });
                                    t.machinery(0)._machineType = MachineType::Trolly;
                                    return [&goal, &s] {
                                        return s.Objectives[0] && goal.activeSelf();
                                    };
                                }},
                      PauseCase{"VehicleTaken",
                                [](ObjectiveTest& t) -> std::function<bool()> {
                                    fw::GameObject& gate = t.hintObject("Gate");
                                    auto& s = t.script<Tutorial_Script>([&](Tutorial_Script& x) {
                                        x.Activities = {gate.ref()};
                                        // The first stage is marked as taken beforehand, which
                                        // makes taking a vehicle the current stage.
                                        x.Objectives = {true};
                                    });
                                    t.drive(1);
                                    return [&s] { return s.Objectives[1]; };
                                }}),
    [](const ::testing::TestParamInfo<PauseCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace objectives_test
