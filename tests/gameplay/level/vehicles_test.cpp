/*
 * Tests the two forms of CycleVehicles and the implement command. Given an index, the call moves
 * the camera and sole control to that vehicle and leaves the others visible; without one, it shows
 * only the next vehicle and leaves camera and control flags alone. Both forms set the static
 * Level_Manager::vehicle, which decides who receives ActivateMachine. A small probe component
 * counts the commands that arrive.
 */
#include "platform/core/register.h"
#include "tests/gameplay/level/level_fixture.h"

namespace {

// Receives the implement command the way a tractor's machinery does.
class LevelTestMachineProbe : public fw::Component {
  public:
    int calls = 0;
    void ChangeMachineStatus() { ++calls; }
};

}  // namespace

// Registers the method under its name, because the command is sent as a message by name and not as
// a direct call.
FW_REGISTER(LevelTestMachineProbe, "LevelTestMachineProbe") {
    r.op("ChangeMachineStatus", &LevelTestMachineProbe::ChangeMachineStatus);
}

namespace level_test {
namespace {

struct NextVehicleCase {
    int count;
    int from;
    int to;
};

class NextVehicleTest : public LevelTest, public ::testing::WithParamInterface<NextVehicleCase> {};

TEST_P(NextVehicleTest, ShowsOnlyTheNextVehicleAndWrapsAtTheEnd) {
    const NextVehicleCase c = GetParam();
    build(c.count);
    start();
    // Choosing `from` by index first gives the camera and control flag a known owner, which the
    // later checks expect to be unchanged.
    manager->CycleVehicles(c.from);
    // With every vehicle switched on, a count of one afterwards proves that the step switched the
    // others off.
    for (fw::GameObject* v : vehicles) v->setActive(true);
    manager->CycleVehicles();
    EXPECT_EQ(Level_Manager::vehicle, c.to);
    EXPECT_EQ(activeCount(vehicles), 1u);
    EXPECT_TRUE(vehicles[static_cast<std::size_t>(c.to)]->activeSelf());
    EXPECT_EQ(rig->getComponent<fw::FollowCamera>()->target,
              vehicles[static_cast<std::size_t>(c.from)]->ref())
        << "the camera stays";
    EXPECT_TRUE(vehicles[static_cast<std::size_t>(c.from)]
                    ->getComponent<fw::VehicleController>()
                    ->canControl)
        << "the control flags stay";
}

// Stepping from index 2 of 3 wraps to 0, and a lone vehicle steps to itself and stays visible.
INSTANTIATE_TEST_SUITE_P(Vehicles, NextVehicleTest,
                         ::testing::Values(NextVehicleCase{3, 0, 1}, NextVehicleCase{3, 1, 2},
                                           NextVehicleCase{3, 2, 0}, NextVehicleCase{1, 0, 0}));

TEST_F(NextVehicleTest, ChosenVehicleTakesCameraAndInputAndStaysBesideTheOthers) {
    build(3);
    for (fw::GameObject* v : vehicles) v->setActive(true);
    start();
    manager->CycleVehicles(2);
    EXPECT_EQ(Level_Manager::vehicle, 2);
    EXPECT_EQ(rig->getComponent<fw::FollowCamera>()->target, vehicles[2]->ref());
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        EXPECT_TRUE(vehicles[i]->activeSelf()) << i;
        EXPECT_EQ(vehicles[i]->getComponent<fw::VehicleController>()->canControl, i == 2) << i;
    }
}

// The number of arguments picks the form. The call without one moves the index from 2 to 0 while
// the camera stays on vehicle 2, which tells the two forms apart.
TEST_F(NextVehicleTest, ByNameWithoutArgumentItIsTheNextVehicleForm) {
    build(3);
    start();
    ASSERT_TRUE(manager->call("CycleVehicles", std::vector<fw::Value>{fw::Value(std::int64_t{2})}));
    EXPECT_EQ(rig->getComponent<fw::FollowCamera>()->target, vehicles[2]->ref());
    ASSERT_TRUE(manager->call("CycleVehicles"));
    EXPECT_EQ(Level_Manager::vehicle, 0);
    EXPECT_EQ(rig->getComponent<fw::FollowCamera>()->target, vehicles[2]->ref());
}

// Both vehicles are active and carry a probe, so only the chosen index can decide which one gets
// the command.
TEST_F(NextVehicleTest, ActivateMachineCommandsTheDrivenVehicleOnly) {
    build(2);
    for (fw::GameObject* v : vehicles) v->setActive(true);
    auto& first = vehicles[0]->addComponent<LevelTestMachineProbe>();
    auto& second = vehicles[1]->addComponent<LevelTestMachineProbe>();
    start();
    manager->CycleVehicles(1);
    manager->ActivateMachine();
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
}

// No probe is added here, so nothing on the vehicle takes the message and a single error is
// logged.
TEST_F(NextVehicleTest, ActivateMachineWithoutReceiverReportsIt) {
    build(1);
    start();
    const std::size_t mark = world.log().lines().size();
    manager->ActivateMachine();
    EXPECT_EQ(errorsSince(mark),
              std::vector<std::string>{"SendMessage ChangeMachineStatus has no receiver!"});
}

}  // namespace
}  // namespace level_test
