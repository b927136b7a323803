// The menu's loading bars against a load slower than their pace: a bar never shows more than
// the load has built, and activation waits until bar 0 passes 98 over the built load.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/menu/menu_scene.h"

namespace fw::test {
namespace {

using MenuLoadingBarsTest = MenuTest;

TEST_F(MenuLoadingBarsTest, BarsWaitForASlowLoadAndNeverShowMoreThanIsBuilt) {
    write("content/scenes/gameplay.json",
          R"({"objects": [{"name": "Level", "children": [{"grid": {"rows": 40, "columns": 50},
             "object": {"components": [{"type": "Text", "fields": {"text": "x"}}]}}]}]})");
    MenuScene s = buildMenu(*this, world(), 3);
    // About 2,000 objects at 64 units a frame: far slower than the bars' pace of 15 a second.
    world().setSceneLoadStepWork(64);
    s.menu->LoadLevel();
    auto op = s.menu->async;
    int frames = 0, behind = 0;
    float readyWhenAllowed = 0;
    while (!op->allowSceneActivation && frames < 20000) {
        world().frame();
        ++frames;
        const float ready = 100 * op->readyShare();
        for (Slider* bar : s.bars) ASSERT_LE(bar->value(), ready + 1e-3f) << "frame " << frames;
        if (s.bars[0]->value() + 1 < 15.0f / 60.0f * static_cast<float>(frames) / 3) ++behind;
        readyWhenAllowed = ready;
    }
    ASSERT_TRUE(op->allowSceneActivation);
    EXPECT_GT(frames, 3 * 393 + 1) << "slower than the bars' own pace";
    EXPECT_GT(behind, 100) << "the bars held back behind their pace while the load built";
    EXPECT_GT(s.bars[0]->value(), 98.0f);
    EXPECT_GE(readyWhenAllowed, 98.0f) << "activation waits for the built load";
    world().runFrames(4);
    EXPECT_EQ(world().activeScene()->name(), "GamePlay");
}

}  // namespace
}  // namespace fw::test
