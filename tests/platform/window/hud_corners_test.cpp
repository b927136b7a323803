// The left column of the gameplay scene's HUD on every phone screen the game is laid out for:
// the field counter, the minimap under it and the joystick area at the bottom left each keep to
// their own part of the screen, so the see-through joystick never washes over the map.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/scene.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw {
namespace {

bool hudRectsOverlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class HudCornersTest : public ::testing::Test {
  protected:
    std::filesystem::path data_ =
        std::filesystem::temp_directory_path() / ("fw_hud_corners_" + std::to_string(::getpid()));
    World world{[this] {
        WorldConfig c;
        c.contentDir = FW_CONTENT_DIR;
        c.dataDir = data_.string();
        return c;
    }()};

    HudCornersTest() { world.device().setReachability(Reachability::NotReachable); }
    ~HudCornersTest() override { std::filesystem::remove_all(data_); }

    Rect rectOf(const std::string& path) {
        GameObject* o = world.find(path);
        EXPECT_TRUE(o && o->activeInHierarchy()) << path;
        return o ? o->getComponent<RectTransform>()->rect() : Rect{};
    }
};

TEST_F(HudCornersTest, TheMinimapCounterAndJoystickKeepApartOnEveryScreen) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};
    const std::string counter = "HUDCanvas/HUD/FieldProgress", map = "HUDCanvas/HUD/Minimap",
                      joystick = "HUDCanvas/HUD/TouchControls/Joystick";
    world.loadScene("GamePlay");
    world.runFrames(2);
    ASSERT_EQ(world.activeScene()->name(), "GamePlay");
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        ASSERT_TRUE(world.device().setScreenSize(s.width, s.height));
        world.runFrames(2);
        const Rect c = rectOf(counter), m = rectOf(map), j = rectOf(joystick);
        EXPECT_FALSE(hudRectsOverlap(m, j)) << "the joystick area runs over the minimap";
        EXPECT_FALSE(hudRectsOverlap(c, m)) << "the minimap runs over the field counter";
        EXPECT_GE(j.y, 0.0f) << "the joystick area leaves the screen";
    }
}

}  // namespace
}  // namespace fw
