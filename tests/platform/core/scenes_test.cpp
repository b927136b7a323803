// Scenes by name and index, single and additive, held activation, unloads, survivors, handles.

#include <gmock/gmock.h>

#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

// Three scenes, each with one object whose name and probe label equal the scene's name, so a
// journal entry such as "Overlay:destroyed" tells which scene it came from. Their order in the
// build list gives the indices: Menu 0, Level 1, Overlay 2.
class ScenesTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        buildList({"Menu", "Level", "Overlay"});
        for (const char* n : {"Menu", "Level", "Overlay"})
            write(std::string(n) + ".json",
                  std::string(R"({"objects": [{"name": ")") + n +
                      R"(", "components": [{"type": "Probe", "fields": {"label": ")" + n +
                      R"("}}]}]})");
    }
};

TEST_F(ScenesTest, SingleLoadReplacesEverythingButSurvivorsAndEmptiesHandles) {
    World& w = world();
    w.loadScene("Menu");
    EXPECT_EQ(w.activeScene()->name(), "Untitled") << "a load takes effect in the next frame";
    w.frame();
    ASSERT_NE(w.activeScene(), nullptr);
    EXPECT_EQ(w.activeScene()->name(), "Menu");
    ObjectRef menu = w.find("Menu")->ref();
    GameObject& keeper = w.createObject("Keeper");
    w.dontDestroyOnLoad(keeper);

    // No scene is named "1", so the text is taken as an index, and index 1 is Level.
    w.loadScene("1");  // By build index.
    w.frame();
    EXPECT_EQ(w.activeScene()->name(), "Level");
    EXPECT_FALSE(menu) << "handles read empty once their scene is unloaded";
    EXPECT_NE(w.find("Keeper"), nullptr);
    EXPECT_EQ(w.loadedScenes().size(), 1u);
}

TEST_F(ScenesTest, AsyncLoadWithHeldActivationStaysAtNinetyPercent) {
    World& w = world();
    auto op = w.loadSceneAsync("Level");
    // Set before any frame runs, since this load would otherwise activate in the first one.
    op->allowSceneActivation = false;
    w.runFrames(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(w.find("Level"), nullptr);
    op->allowSceneActivation = true;
    w.frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_NE(w.find("Level"), nullptr);
}

TEST_F(ScenesTest, AsyncLoadIsNeverDoneInTheFrameItStarted) {
    World& w = world();
    w.frame();
    auto op = w.loadSceneAsync("Menu");
    EXPECT_FALSE(op->isDone);
    w.frame();
    EXPECT_TRUE(op->isDone);
}

TEST_F(ScenesTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyItself) {
    World& w = world();
    w.loadScene("Menu");
    w.frame();
    w.loadSceneAsync("Overlay", LoadMode::Additive);
    w.frame();
    EXPECT_EQ(w.activeScene()->name(), "Menu");
    EXPECT_EQ(w.loadedScenes().size(), 2u);
    // Empties the journal, so that the entry found below can only come from the unload.
    drain();
    auto op = w.unloadSceneAsync("Overlay");
    w.frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(w.sceneByName("Overlay"), nullptr);
    EXPECT_NE(w.find("Menu"), nullptr);
    auto j = drain();
    EXPECT_NE(std::find(j.begin(), j.end(), "Overlay:destroyed"), j.end());
}

TEST_F(ScenesTest, UnknownScenesAndBrokenFilesLeaveTheLoadedScenesAlone) {
    World& w = world();
    w.loadScene("Menu");
    w.frame();
    // An unknown name is refused during the call: the log line is there before another frame runs.
    w.loadScene("Nowhere");
    EXPECT_EQ(w.log().lines().back().text,
              "Scene 'Nowhere' couldn't be loaded because it is not in the build list");
    // Replaces the good file from SetUp. Level is still in the build list, so this load gets past
    // the name check and fails on the content.
    write("Level.json", R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})");
    auto op = w.loadSceneAsync("Level");
    w.frame();
    // Done means finished, not loaded; error is what tells a failed load from a good one.
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->error.empty());
    EXPECT_EQ(w.activeScene()->name(), "Menu");
    EXPECT_NE(w.find("Menu"), nullptr);
}

}  // namespace
}  // namespace fw::test
