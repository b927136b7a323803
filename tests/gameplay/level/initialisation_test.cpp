/*
 * Checks what activating the level manager does to the scene: it selects one level's environment,
 * sun and ambient colours, puts the player in the first vehicle, finds the cameras and prepares
 * the damage number. Class-wide choices such as levels are set before start(), because the manager
 * reads them while it is being activated. The results are then read without running a frame.
 */
#include "tests/gameplay/level/level_fixture.h"

namespace level_test {
namespace {

class InitialisationTest : public LevelTest, public ::testing::WithParamInterface<int> {};

TEST_P(InitialisationTest, OnlyTheChosenLevelsEnvironmentAndSunAreOn) {
    const int level = GetParam();
    Level_Manager::levels = level;
    build();
    start();
    for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Even environments and all suns begin switched on, so level 3 proves that an environment
        // is turned on and its neighbours are turned off.
        EXPECT_EQ(envs[at]->activeSelf(), i == level) << "env " << i;
        EXPECT_EQ(suns[at]->activeSelf(), i == level) << "sun " << i;
    }
    // The fixture gives level i the value i / 10 in a different channel for each colour, so level
    // 3 expects 0.3 in sky red, equator green and ground blue. Mixing up two of the colours would
    // fail.
    const float c = static_cast<float>(level) / 10.0f;
    EXPECT_FLOAT_EQ(Level_Manager::ambientSkyColor.r, c);
    EXPECT_FLOAT_EQ(Level_Manager::ambientEquatorColor.g, c);
    EXPECT_FLOAT_EQ(Level_Manager::ambientGroundColor.b, c);
}

INSTANTIATE_TEST_SUITE_P(Levels, InitialisationTest, ::testing::Values(0, 3, 8, 9));

TEST_F(InitialisationTest, ASunSharedByLevelsStaysOnForTheLevelThatUsesIt) {
    Level_Manager::levels = 4;
    build();
    // Every level now points at the same light. Switching off the other levels' suns after
    // switching on the chosen one would leave level 4 dark.
    for (Level_Objects& l : manager->env_Objects) l.light_setting.DirectionalLight = suns[0]->ref();
    start();
    EXPECT_TRUE(suns[0]->activeSelf());
}

TEST_F(InitialisationTest, TheFirstVehicleIsDrivenWhateverTheMenuChose) {
    Level_Manager::levels = 2;
    Level_Manager::vehicle = 2;
    Level_Manager::time = 42;
    build(3);
    // The first vehicle starts inactive, so it must be activated and not merely chosen. The stale
    // vehicle and time values must be reset, while levels is kept.
    vehicles[0]->setActive(false);
    start();
    EXPECT_EQ(Level_Manager::vehicle, 0);
    EXPECT_FLOAT_EQ(Level_Manager::time, 0);
    EXPECT_EQ(Level_Manager::levels, 2);
    EXPECT_EQ(manager->player, vehicles[0]->ref());
    EXPECT_TRUE(vehicles[0]->activeSelf());
    EXPECT_FALSE(vehicles[1]->activeSelf()) << "other vehicles keep the scene's activity";
    for (std::size_t i = 0; i < vehicles.size(); ++i)
        EXPECT_EQ(vehicles[i]->getComponent<fw::VehicleController>()->canControl, i == 0) << i;
    EXPECT_EQ(rig->getComponent<fw::FollowCamera>()->target, vehicles[0]->ref());
    EXPECT_EQ(manager->_playerCamera.get(), camera) << "the camera under the rig object";
}

TEST_F(InitialisationTest, TheCameraIsFoundOnTheRigOrUnderItAndTheFollowCameraOnOrAboveIt) {
    build();
    camera->gameObject().setActive(false);  // Not yet active, as during the scene load.
    start();
    EXPECT_EQ(manager->_playerCamera.get(), camera);
    camera->gameObject().setActive(true);

    fw::GameObject& otherRoot = object("OtherManager", nullptr, false);
    auto& other = otherRoot.addComponent<Level_Manager>();
    // The first manager was given the rig, with the camera on its child. This one is given the
    // camera object itself, so the follow camera has to be found on the parent.
    other.playerVehicles = manager->playerVehicles;
    other.playerCamera = camera->gameObject().ref();
    otherRoot.setActive(true);
    other.CycleVehicles(1);
    EXPECT_EQ(other._playerCamera.get(), camera);
    EXPECT_EQ(rig->getComponent<fw::FollowCamera>()->target, vehicles[1]->ref());
}

TEST_F(InitialisationTest, ItIsDoneBeforeAnyComponentsFirstFrame) {
    build();
    start();
    EXPECT_EQ(world.time().frameCount, 0u);
    EXPECT_EQ(Level_Manager::instance().get(), manager);
    ASSERT_TRUE(manager->_hitpoint_Canvas) << "the damage number copy is ready at once";
    // The template was created without a parent, so finding the canvas above the copy shows that
    // activation placed it there.
    EXPECT_NE(manager->_hitpoint_Canvas, hitpointTemplate->ref());
    EXPECT_FALSE(manager->_hitpoint_Canvas->activeSelf());
    EXPECT_EQ(manager->_hitpoint_Canvas->transform().parent(), &canvas->transform());
}

}  // namespace
}  // namespace level_test
