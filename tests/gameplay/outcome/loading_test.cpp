/*
 * Drives the level changer's scene loads frame by frame and measures the game time or frames they
 * take. A load's activation is held while the loading bars fill, so the tests add their bars to
 * the changer, press a button, step the world and watch both the bar values and the name of the
 * active scene. The level must be started before a bar is added, because the changer that holds
 * the bars is built there. Small scenes test the bar's own pace, and a generated scene of 2,000
 * objects tests the case where building is the slower part.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/scene.h"
#include "tests/gameplay/outcome/outcome_fixture.h"

namespace level_test {
namespace {

// Scene changes against a content folder of two small scenes, "GamePlay" and "MainMenu".
fw::WorldConfig sceneContent() {
    fw::WorldConfig config;
    config.contentDir = std::string(FW_CONTENT_DIR) + "/../tests/gameplay/outcome/content";
    return config;
}

class LoadingTest : public OutcomeTest {
  protected:
    LoadingTest() : OutcomeTest(sceneContent()) {}

    // Needs a built changer, so it follows startLevel. The bar's object is named after the number
    // of bars already listed (Bar_0, then Bar_1), which keeps the names apart. The list holds
    // plain pointers to sliders that belong to their objects.
    fw::Slider& addBar() {
        auto& bar = object("Bar_" + std::to_string(changer->loadingSlider.size()), loadingImage)
                        .addComponent<fw::Slider>();
        // With a range of 0 to 100 the value reads as a percentage, which the tests compare with
        // 98.
        bar.minValue = 0;
        bar.maxValue = 100;
        changer->loadingSlider.push_back(&bar);
        return bar;
    }
    std::string activeScene() const { return world.activeScene()->name(); }
    // Frames until `done` holds, at most `limit`; the game time they took.
    double gameTimeUntil(const std::function<bool()>& done, int limit = 2000) {
        const double from = world.time().time;
        // The condition is checked before each frame, so one that already holds costs no time.
        // Reaching the limit raises no failure by itself, so callers check the state afterwards.
        // Counting frames rather than time ends the loop even when game time stands still.
        for (int i = 0; i < limit && !done(); ++i) world.frame();
        return world.time().time - from;
    }
};

TEST_F(LoadingTest, OneBarPasses98AfterAbout39SecondsAndOnlyThenTheLevelReplacesThisOne) {
    startLevel(0);
    fw::Slider& bar = addBar();
    play();
    changer->OnNextCLilck();
    // The bar's pace is measured in game time, so at scale 0 the measured time would stay 0.
    ASSERT_EQ(world.time().timeScale, 1);
    const double took = gameTimeUntil([&] { return bar.value() > 98; });
    // At 25 units a second, 98 units take 98 / 25 = 3.92 s. The tolerance equals three frames at
    // 60 a second.
    EXPECT_NEAR(took, 3.92, 0.05);
    EXPECT_NE(activeScene(), "GamePlay") << "activation is held while the bar fills";
    gameTimeUntil([&] { return activeScene() == "GamePlay"; }, 10);
    EXPECT_EQ(activeScene(), "GamePlay");
    EXPECT_NE(world.find("LoadedGamePlay"), nullptr);
    EXPECT_EQ(Level_Manager::levels, 1);
}

TEST_F(LoadingTest, BarsFillInTurnsOnePerFrame) {
    startLevel(0);
    fw::Slider& first = addBar();
    fw::Slider& second = addBar();
    play();
    changer->LoadLevel();
    const double took = gameTimeUntil([&] { return first.value() > 98; });
    // With one bar advancing per frame, each gets half the frames: 2 x 3.92 = 7.84 s.
    EXPECT_NEAR(took, 7.85, 0.1);
    // Taking turns leaves the bars at most one step apart, and a step is 25 / 60, about 0.42
    // units.
    EXPECT_NEAR(second.value(), first.value(), 0.5);
}

TEST_F(LoadingTest, WithoutBarsTheLevelLoadsAtOnce) {
    startLevel(0);
    play();
    changer->LoadLevel();
    gameTimeUntil([&] { return activeScene() == "GamePlay"; }, 5);
    EXPECT_EQ(activeScene(), "GamePlay");
}

// The button text selects the changer method to call, and scene is the active scene expected
// afterwards.
struct SceneCase {
    const char* button;
    const char* scene;
};

class SceneButtonTest : public LoadingTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneButtonTest, LoadsItsScene) {
    startLevel(4);
    const std::string button = GetParam().button;
    if (button == "restart") changer->OnRestartClick(false);
    if (button == "menu") changer->OnMainMenuClick(false);
    if (button == "level") changer->LoadLevel(7);
    world.frame();
    EXPECT_EQ(activeScene(), GetParam().scene);
    // Only LoadLevel with a number changes the level; restart and menu leave it at 4.
    EXPECT_EQ(Level_Manager::levels, button == "level" ? 7 : 4);
}

// Restart and the main menu load over frames; a second press meanwhile starts nothing new.
class SpreadSceneButtonTest : public SceneButtonTest {};

TEST_P(SpreadSceneButtonTest, LoadsOverFramesAndOncePressedAgain) {
    startLevel(2);
    // Set before the press, so the load is cut into steps small enough to be still running when
    // the second press comes.
    world.setSceneLoadStepWork(2);
    const std::string button = GetParam().button;
    auto press = [&] {
        if (button == "restart") changer->OnRestartClick(false);
        if (button == "menu") changer->OnMainMenuClick(false);
    };
    press();
    // Keeping the first handle lets the test compare it after the second press: an equal pointer
    // means no new load replaced it.
    auto first = changer->loading;
    ASSERT_NE(first, nullptr);
    world.frame();
    ASSERT_FALSE(first->isDone) << "at 2 units a frame the load takes several frames";
    EXPECT_NE(activeScene(), GetParam().scene) << "the level stays until the next one is built";
    press();
    EXPECT_EQ(changer->loading, first);
    gameTimeUntil([&] { return first->isDone; }, 1000);
    EXPECT_EQ(activeScene(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SpreadSceneButtonTest,
                         ::testing::Values(SceneCase{"restart", "GamePlay"},
                                           SceneCase{"menu", "MainMenu"}));

INSTANTIATE_TEST_SUITE_P(Buttons, SceneButtonTest,
                         ::testing::Values(SceneCase{"restart", "GamePlay"},
                                           SceneCase{"menu", "MainMenu"},
                                           SceneCase{"level", "GamePlay"}));

// The same two scenes, GamePlay with 2,000 objects: at 64 units a frame it builds for about
// 3,000 frames, slower than the bar's pace.
fw::WorldConfig bigSceneContent() {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("fw-slow-load-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the world is made from them.
    std::ofstream(dir / "build.json")
        << R"({"scenes": [{"index": 0, "name": "GamePlay", "file": "scenes/gameplay.json"},
                          {"index": 1, "name": "MainMenu", "file": "scenes/main_menu.json"}]})";
    std::ofstream(dir / "scenes/main_menu.json") << R"({"objects": [{"name": "LoadedMainMenu"}]})";
    std::ofstream(dir / "scenes/gameplay.json")
        << R"({"objects": [{"name": "LoadedGamePlay", "children": [
              {"grid": {"rows": 40, "columns": 50}, "object": {"components": [
                {"type": "Text", "fields": {"text": "x"}}]}}]}]})";
    fw::WorldConfig config;
    config.contentDir = dir.string();
    return config;
}

class SlowLoadingTest : public OutcomeTest {
  protected:
    SlowLoadingTest() : OutcomeTest(bigSceneContent()) {}
    // The world belongs to the base class and is still alive in this destructor's body, so its
    // content folder can still be asked for here.
    ~SlowLoadingTest() override { std::filesystem::remove_all(world.contentDir()); }
};

// The bar follows the built share, never ahead of it, and passes 98 only once the scene is
// built; then the level replaces this one as before.
TEST_F(SlowLoadingTest, TheBarWaitsForTheBuiltScene) {
    startLevel(0);
    auto& bar = object("Bar", loadingImage).addComponent<fw::Slider>();
    bar.maxValue = 100;
    changer->loadingSlider.push_back(&bar);
    play();
    // Set after the level has started and before the press, so it governs the load under test.
    world.setSceneLoadStepWork(64);
    changer->OnNextCLilck();
    int frames = 0, behind = 0;
    while (bar.value() <= 98 && frames < 20000) {
        world.frame();
        ++frames;
        // The small slack covers float rounding in the comparison of the bar with the built share.
        ASSERT_LE(bar.value(), 100 * changer->loading->readyShare() + 1e-3f) << frames;
        // Counts the frames in which the bar is more than one unit under its own pace. At frame
        // 120 the pace gives 50, so a value below 49 counts.
        if (bar.value() + 1 < 25.0f / 60.0f * static_cast<float>(frames)) ++behind;
    }
    // At full pace the bar would pass 98 after 236 frames, since 98 / (25 / 60) = 235.2.
    EXPECT_GT(frames, 240) << "slower than 25 units a second";
    EXPECT_GT(behind, 100) << "the bar held back behind its pace while the scene built";
    EXPECT_GE(changer->loading->readyShare(), 0.98f);
    for (int i = 0; i < 10 && world.activeScene()->name() != "GamePlay"; ++i) world.frame();
    // Rows run from 0 to 39 and columns from 0 to 49, so this is the last tile of the grid.
    EXPECT_NE(world.find("LoadedGamePlay/Tile_39_49"), nullptr);
}

}  // namespace
}  // namespace level_test
