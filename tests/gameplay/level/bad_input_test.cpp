/*
 * Checks that a level manager with incomplete scene data reports each gap as a readable error line
 * and carries on. The parameterised test builds a full scene, damages it with the case's spoil
 * function, and then activates the manager and compares the errors logged from that moment. A
 * separate test calls the play-time methods on a manager that has no vehicles and too few
 * environments.
 */
#include <functional>

#include "tests/gameplay/level/level_fixture.h"

namespace level_test {
namespace {

struct BadInputCase {
    const char* name;
    int level;
    std::function<void(Level_Manager&)> spoil;
    std::vector<std::string> errors;
};

// The TEST_F below shares this fixture but has no parameter, so it must not call GetParam().
class BadInputTest : public LevelTest, public ::testing::WithParamInterface<BadInputCase> {};

// The last part of the path is the object name that build() gives the manager; renaming it there
// breaks these expectations.
const std::string kWho = "Level_Manager 'Untitled/LevelManager': ";

TEST_P(BadInputTest, IsReportedAtLoadAsOneLineNamingObjectAndField) {
    const BadInputCase& c = GetParam();
    Level_Manager::levels = c.level;
    build();
    c.spoil(*manager);
    // The mark is taken after the damage and before start(), so the comparison covers just what
    // activation logs. Whole vectors are compared, so an extra line, a missing line or a different
    // order fails.
    const std::size_t mark = world.log().lines().size();
    start();
    std::vector<std::string> expected;
    for (const std::string& e : c.errors) expected.push_back(kWho + e);
    EXPECT_EQ(errorsSince(mark), expected);
}

// The checks are tied to the chosen level: cutting env_Objects to 7 entries also drops 8 and 9,
// yet at level 7 only index 7 is reported. Tools are checked one by one, so a list cut from six to
// four gives two lines, for indices 4 and 5. "Complete" shows that an undamaged scene logs no
// errors.
INSTANTIATE_TEST_SUITE_P(
    Levels, BadInputTest,
    ::testing::Values(BadInputCase{"Complete", 3, [](Level_Manager&) {}, {}},
                      BadInputCase{"ShortEnvironmentList",
                                   7,
                                   [](Level_Manager& m) { m.env_Objects.resize(7); },
                                   {"env_Objects[7]: missing entry"}},
                      BadInputCase{"EnvironmentWithoutObject",
                                   7,
                                   [](Level_Manager& m) { m.env_Objects[7].EnvObject.reset(); },
                                   {"env_Objects[7]: missing EnvObject"}},
                      BadInputCase{"MissingTool",
                                   0,
                                   [](Level_Manager& m) { m.playerTools[2].reset(); },
                                   {"playerTools[2]: missing entry"}},
                      BadInputCase{
                          "ShortToolList",
                          0,
                          [](Level_Manager& m) { m.playerTools.resize(4); },
                          {"playerTools[4]: missing entry", "playerTools[5]: missing entry"}},
                      BadInputCase{"NoVehicles",
                                   0,
                                   [](Level_Manager& m) { m.playerVehicles.clear(); },
                                   {"playerVehicles: empty"}},
                      BadInputCase{"VehicleWithoutController",
                                   0,
                                   [](Level_Manager& m) {
                                       m.playerVehicles[1] = m.world().createObject("Cart").ref();
                                   },
                                   {"playerVehicles[1]: no VehicleController"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BadInputTest, PlayWithoutVehiclesOrEnvironmentEntryLogsInsteadOfFailing) {
    Level_Manager::levels = 9;
    build();
    manager->playerVehicles.clear();
    manager->env_Objects.resize(5);
    start();
    // Activation has already had its chance to report the damaged lists, so the mark is set after
    // it and the errors below come from the three calls alone. The frame after them must add none.
    const std::size_t mark = world.log().lines().size();
    manager->CycleVehicles();
    manager->CycleVehicles(1);
    manager->ActivateMachine();
    world.frame();
    EXPECT_EQ(errorsSince(mark),
              (std::vector<std::string>{kWho + "CycleVehicles: playerVehicles is empty",
                                        kWho + "CycleVehicles: no playerVehicles[1]",
                                        kWho + "ActivateMachine: no playerVehicles[0]"}));
    // Neither failed CycleVehicles call may move the index, which is also why ActivateMachine
    // reports entry 0.
    EXPECT_EQ(Level_Manager::vehicle, 0);
    // build() leaves environments 0, 2 and 4 on, so this shows they were switched off although
    // level 9 has no entry of its own.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_FALSE(envs[i]->activeSelf()) << "no entry for level 9: listed environments are off";
}

}  // namespace
}  // namespace level_test
