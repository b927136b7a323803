/*
 * Exercises the level manager's calls for the rest of the game: ending and changing levels,
 * counting kills, finding the current manager, arrows, damage numbers and fades. Each test builds
 * the scene, calls start() and then the manager, and reads the outcome from counters, object
 * states or the world's log. Level endings wait in game time, which stands still at time scale 0,
 * so it matters when a test pauses, resumes and runs time. Where only new log lines count, the
 * test notes the log's length first and looks from there on.
 */
#include <array>

#include "platform/core/anim/animator.h"
#include "platform/core/ui/image.h"
#include "tests/gameplay/level/level_fixture.h"

namespace level_test {
namespace {

class ServicesTest : public LevelTest {};

TEST_F(ServicesTest, LevelEndWhilePausedReachesTheOutcomeTwoGameSecondsAfterResume) {
    build();
    buildChanger();
    start();
    world.frame();  // The outcome controller starts: time scale 0 behind the objective panel.
    ASSERT_EQ(world.time().timeScale, 0);
    // Asked for during the pause with −1 as the delay, which comes out as two game seconds.
    manager->LevelEnd(10, true, -1);
    // Five real seconds pass at time scale 0, so none of the delay is used up.
    runReal(5);
    EXPECT_EQ(countLine("Level Ended"), 0u);
    changer->OK_run(panels[8]->ref());
    // 1.95 s and then 0.1 s more bracket the two seconds: nothing yet at 1.95, ended by 2.05.
    runGame(1.95);
    EXPECT_EQ(countLine("Level Ended"), 0u);
    runGame(0.1);
    EXPECT_EQ(countLine("Level Ended"), 1u);
}

// The calls are made one game second apart with a delay of 2 each, so they fall due at 2 s and 3
// s. The checks at about 2.05 s and 3.1 s see one ending and then two: a later call neither
// replaces nor restarts an earlier one.
TEST_F(ServicesTest, EveryLevelEndCallRunsItsOwnDelay) {
    build();
    buildChanger();
    start();
    world.frame();
    changer->OK_run(panels[8]->ref());
    manager->LevelEnd(0, false, 2);
    runGame(1);
    manager->LevelEnd(0, false, 2);
    runGame(1.05);
    EXPECT_EQ(countLine("Level Ended"), 1u);
    // Sets the scale to 1 again so that the second delay has game time to run in.
    world.setTimeScale(1);
    runGame(1.05);
    EXPECT_EQ(countLine("Level Ended"), 2u);
}

// buildChanger() is left out on purpose. The missing controller is reported when the delay is
// over, as one error, and the frames go on running.
TEST_F(ServicesTest, LevelEndWithoutOutcomeControllerLogsAndGoesOn) {
    build();
    start();
    manager->LevelEnd(0, true, -1);
    const std::size_t mark = world.log().lines().size();
    runGame(2.1);
    EXPECT_EQ(errorsSince(mark),
              std::vector<std::string>{
                  "Level_Manager 'Untitled/LevelManager': LevelEnd: no Level_Changer"});
}

struct NextCase {
    int from;
    int to;
};

class NextLevelTest : public LevelTest, public ::testing::WithParamInterface<NextCase> {};

// Next wraps after index 4, so 4 goes to 0, and so does 9, which lies beyond the five levels it
// steps through.
TEST_P(NextLevelTest, StepsThroughTheFirstFiveLevelsAndLogsTheIndex) {
    // The index is a static member, so it can be set before a manager exists.
    Level_Manager::levels = GetParam().from;
    build();
    start();
    const std::size_t mark = world.log().lines().size();
    manager->Next();
    EXPECT_EQ(Level_Manager::levels, GetParam().to);
    ASSERT_GT(world.log().lines().size(), mark);
    // The line at the mark is the first one logged by Next, so the index has to be logged ahead of
    // the scene message.
    EXPECT_EQ(world.log().lines()[mark].text, std::to_string(GetParam().to));
    // The scene is not in the test's build list; the complaint about it is the proof that it was
    // requested.
    EXPECT_TRUE(world.log().contains(
        "Scene 'Gameplay_Tractor619' couldn't be loaded because it is not in the build list", mark))
        << "the scene is asked for";
}

INSTANTIATE_TEST_SUITE_P(Levels, NextLevelTest,
                         ::testing::Values(NextCase{0, 1}, NextCase{3, 4}, NextCase{4, 0},
                                           NextCase{9, 0}));

// Load_level takes the index as given, so it reaches levels such as 6 that Next does not step to.
TEST_F(ServicesTest, LoadLevelSetsTheIndex) {
    build();
    start();
    manager->Load_level(6);
    EXPECT_EQ(Level_Manager::levels, 6);
}

struct KillCase {
    EnemyType type;
    std::array<int, 4> counters;  // Ships, tanks, carriers, tankers.
};

class KillTest : public LevelTest, public ::testing::WithParamInterface<KillCase> {};

// Compares all four counters at once, so raising a wrong one in addition fails too.
TEST_P(KillTest, RaisesTheCounterOfItsKind) {
    build();
    start();
    manager->Add_Kill(GetParam().type);
    const std::array<int, 4> got{manager->ShipsDestroyed, manager->TanksDestroyed,
                                 manager->AircraftCarrierDestroyed, manager->OilTankersDestroyed};
    EXPECT_EQ(got, GetParam().counters);
}

// Crusier and BattleShip share the ship counter, Tank and Cannons the tank counter, and a
// Transport raises none of the four.
INSTANTIATE_TEST_SUITE_P(Kinds, KillTest,
                         ::testing::Values(KillCase{EnemyType::Crusier, {1, 0, 0, 0}},
                                           KillCase{EnemyType::BattleShip, {1, 0, 0, 0}},
                                           KillCase{EnemyType::Tank, {0, 1, 0, 0}},
                                           KillCase{EnemyType::Cannons, {0, 1, 0, 0}},
                                           KillCase{EnemyType::Transport, {0, 0, 0, 0}},
                                           KillCase{EnemyType::AircraftCarrier, {0, 0, 1, 0}},
                                           KillCase{EnemyType::OilTankers, {0, 0, 0, 1}}));

// Asks for the instance first so that it is cached, then destroys its object. The lookup must come
// back empty rather than return the old manager, and must find a new one once that is active.
TEST_F(ServicesTest, InstanceIsFoundAgainOnceTheCachedManagersObjectIsGone) {
    build();
    start();
    EXPECT_EQ(Level_Manager::instance().get(), manager);
    world.destroy(*root);
    world.frame();
    EXPECT_FALSE(Level_Manager::instance());
    fw::GameObject& other = object("OtherManager", nullptr, false);
    auto& second = other.addComponent<Level_Manager>();
    other.setActive(true);
    EXPECT_EQ(Level_Manager::instance().get(), &second);
}

TEST_F(ServicesTest, ArrowsPointAtTheTargetAndAreSwitchedOffTogether) {
    build();
    start();
    fw::GameObject& gate = object("Gate");
    manager->UpdateDirectionalArrow(gate.ref());
    for (DirectionalArrow* a : arrows) {
        EXPECT_TRUE(a->gameObject().activeSelf());
        EXPECT_EQ(a->target, gate.ref());
    }
    manager->DisableDirectionalArrow();
    for (DirectionalArrow* a : arrows) EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST_F(ServicesTest, DamageNumberAppearsAtTheScreenPointUnderTheCanvas) {
    build();
    start();
    const fw::Vec3 hit{1, 2, 10};
    const fw::Vec3 screen = camera->WorldToScreenPoint(hit);
    // Counting the canvas's children before the call shows that exactly one copy is added; it is
    // then taken from the end of the list.
    const std::size_t before = canvas->transform().childCount();
    manager->ShowDamageOnCanvas(75, hit);
    ASSERT_EQ(canvas->transform().childCount(), before + 1);
    fw::GameObject* copy = canvas->transform().children().back();
    EXPECT_NE(copy, manager->_hitpoint_Canvas.get());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->getComponent<fw::Text>()->text, "75");
    EXPECT_NEAR(copy->transform().position().x, screen.x, 1e-3);
    EXPECT_NEAR(copy->transform().position().y, screen.y, 1e-3);
    // The number is shown tilted by 30 degrees about z.
    EXPECT_NEAR(copy->transform().eulerAngles().z, 30, 1e-3);
    EXPECT_FALSE(manager->_hitpoint_Canvas->activeSelf()) << "the prepared copy stays hidden";
}

TEST_F(ServicesTest, FadesDriveTheFaderAndAMissingFaderIsReported) {
    build();
    fw::GameObject& fade = object("Fade");
    auto& image = fade.addComponent<fw::Image>();
    image.setEnabled(false);
    auto& fader = fade.addComponent<ImageFader>();
    fader.img = &image;
    manager->FadeImg = fade.ref();
    start();
    manager->FadeIn();
    EXPECT_TRUE(image.enabled());
    // With the reference cleared, FadeOut logs one error naming the field and carries on.
    manager->FadeImg.reset();
    const std::size_t mark = world.log().lines().size();
    manager->FadeOut();
    EXPECT_EQ(errorsSince(mark), std::vector<std::string>{"Level_Manager 'Untitled/LevelManager': "
                                                          "FadeImg: no ImageFader"});
}

}  // namespace
}  // namespace level_test
