// The screen after the boot hands off to the main menu through a spread load: the menu is built
// over several frames while the hand-off screen stays, then replaces it.

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw::test {
namespace {

TEST(SceneHandOffTest, TheMainMenuIsBuiltOverFramesBehindTheHandOffScreen) {
    World world;
    world.device().setReachability(Reachability::NotReachable);
    world.loadScene("AfterBoot");
    world.frame();
    ASSERT_EQ(world.activeScene()->name(), "AfterBoot");
    int frames = 0;
    while (world.activeScene()->name() == "AfterBoot" && frames < 100) {
        world.frame();
        ++frames;
    }
    EXPECT_EQ(world.activeScene()->name(), "MainMenu");
    EXPECT_GT(frames, 2) << "a scene of that size takes several slices";
    EXPECT_EQ(world.sceneByName("AfterBoot"), nullptr);
}

}  // namespace
}  // namespace fw::test
