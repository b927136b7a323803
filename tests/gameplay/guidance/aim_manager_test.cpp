/*
 * Checks what the crosshair records when it starts and how it colours its image. The start values
 * come from its own rectangle, the horizontal aim object and the camera, so all of these are set
 * up before it is activated.
 */
#include "gameplay/guidance/aim_manager.h"

#include "platform/core/ui/canvas.h"
#include "platform/core/ui/rect_transform.h"
#include "tests/gameplay/guidance/guidance_fixture.h"

namespace guidance_test {
namespace {

TEST_F(GuidanceTest, CrosshairRecordsItsStartAndTracksItsScreenPoint) {
    fw::GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<fw::Canvas>();
    // Kept inactive until its references are assigned, because the component reads them when it
    // starts.
    fw::GameObject& o = inactiveObject("Crosshair", &canvas);
    auto& rect = o.addComponent<fw::RectTransform>();
    rect.sizeDelta = {40, 30};
    rect.anchoredPosition = {10.4f, -20.6f};
    auto& image = o.addComponent<fw::Image>();
    fw::GameObject& horizontal = world.createObject("Horizontal", &o);
    horizontal.transform().setLocalPosition({3, 4, 0});
    fw::GameObject& cam = world.createObject("Camera");
    cam.transform().setEulerAngles({10, 20, 0});
    auto& camera = cam.addComponent<fw::Camera>();
    auto& aim = o.addComponent<Aim_Manager>();
    aim.horizontalAim = &horizontal;
    aim.mainCamera = &camera;
    o.setActive(true);
    world.frame();
    EXPECT_EQ(aim.aimImage.get(), &image);
    EXPECT_EQ(aim.startPos_HorizontalAim, (fw::Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(aim.heightY, 30);
    EXPECT_NEAR(aim.startAngle.x, 10, 1e-3);
    EXPECT_NEAR(aim.startAngle.y, 20, 1e-3);
    // The offset is added to the middle of the screen: 640 + 10.4 and 360 - 20.6, kept as whole
    // numbers.
    EXPECT_EQ(aim.aimPosition, (fw::Vec3{650, 339, 0}));  // Centre (650.4, 339.4) of 1280 x 720.

    // The colour changes within the call, with no frame in between: red for a target, white for
    // none.
    aim.TargetDetect(true);
    EXPECT_EQ(image.color, (fw::Color{1, 0, 0, 1}));
    aim.TargetDetect(false);
    EXPECT_EQ(image.color, (fw::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace guidance_test
