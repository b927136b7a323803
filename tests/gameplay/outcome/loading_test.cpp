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

    fw::Slider& addBar() {
        auto& bar = object("Bar_" + std::to_string(changer->loadingSlider.size()), loadingImage)
                        .addComponent<fw::Slider>();
        bar.minValue = 0;
        bar.maxValue = 100;
        changer->loadingSlider.push_back(&bar);
        return bar;
    }
    std::string activeScene() const { return world.activeScene()->name(); }
    // Frames until `done` holds, at most `limit`; the game time they took.
    double gameTimeUntil(const std::function<bool()>& done, int limit = 2000) {
        const double from = world.time().time;
        for (int i = 0; i < limit && !done(); ++i) world.frame();
        return world.time().time - from;
    }
};

TEST_F(LoadingTest, OneBarPasses98AfterAbout39SecondsAndOnlyThenTheLevelReplacesThisOne) {
    startLevel(0);
    fw::Slider& bar = addBar();
    play();
    changer->OnNextCLilck();
    ASSERT_EQ(world.time().timeScale, 1);
    const double took = gameTimeUntil([&] { return bar.value() > 98; });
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
    EXPECT_NEAR(took, 7.85, 0.1);
    EXPECT_NEAR(second.value(), first.value(), 0.5);
}

TEST_F(LoadingTest, WithoutBarsTheLevelLoadsAtOnce) {
    startLevel(0);
    play();
    changer->LoadLevel();
    gameTimeUntil([&] { return activeScene() == "GamePlay"; }, 5);
    EXPECT_EQ(activeScene(), "GamePlay");
}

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
    EXPECT_EQ(Level_Manager::levels, button == "level" ? 7 : 4);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SceneButtonTest,
                         ::testing::Values(SceneCase{"restart", "GamePlay"},
                                           SceneCase{"menu", "MainMenu"},
                                           SceneCase{"level", "GamePlay"}));

}  // namespace
}  // namespace level_test
