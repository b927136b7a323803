/*
 * Checks how a camera maps between world, viewport and screen points, and which camera counts as
 * the main one. The fixture puts one camera with default settings into a fresh world, and most
 * expected values follow from its 60 degree vertical view and a 1280 by 720 screen. Screen points
 * count pixels from the bottom left, viewport points run from 0 to 1, and in both z is the
 * distance ahead of the camera. The tests change the camera's fields or its object's transform
 * directly, then project again, so the projection must follow those changes without a frame being
 * run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/render/camera.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw {
namespace {

void expectNear(Vec3 got, Vec3 want, float tol = 1e-2f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Members are initialised in the order they are declared: rig needs world, and cam needs rig.
// Changing the order would use a member before it exists.
class CameraTest : public ::testing::Test {
  protected:
    World world;
    GameObject& rig = world.createObject("Main Camera");
    Camera& cam = rig.addComponent<Camera>();
};

TEST_F(CameraTest, PerspectiveProjectsOntoTheScreen) {
    // Looking down +z from the origin: the centre and the top edge of the view at 10 units.
    float top = 10 * std::tan(30.0f * 3.14159265f / 180);
    // Half the view height at 10 units is 10 * tan(30°), about 5.77. The width follows from the
    // screen's shape: 5.77 * 1280 / 720 is about 10.26.
    float right = top * 1280.0f / 720.0f;
    expectNear(cam.WorldToScreenPoint({0, 0, 10}), {640, 360, 10});
    expectNear(cam.WorldToScreenPoint({0, top, 10}), {640, 720, 10});
    expectNear(cam.WorldToScreenPoint({-right, -top, 10}), {0, 0, 10});
    expectNear(cam.WorldToViewportPoint({right, 0, 10}), {1, 0.5f, 10}, 1e-4f);
    // A point twice as far lands half-way to the centre.
    expectNear(cam.WorldToViewportPoint({right, 0, 20}), {0.75f, 0.5f, 20}, 1e-4f);
}

TEST_F(CameraTest, WorldAndScreenRoundTrip) {
    struct Case {
        const char* label;
        bool ortho;
        Vec3 position, euler;
        Rect viewport;
    } cases[] = {
        {"perspective", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
        {"perspective turned", false, {3, 10, -5}, {30, 45, 0}, {0, 0, 1, 1}},
        {"perspective split", false, {1, 2, 3}, {10, 200, 5}, {0.5f, 0, 0.5f, 1}},
        {"orthographic", true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
        {"orthographic turned", true, {4, 20, 1}, {90, 0, 0}, {0.25f, 0.25f, 0.5f, 0.5f}},
    };
    const Vec3 points[] = {{1, 2, 15}, {-4, 0.5f, 8}, {0, -3, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case sets the projection, viewport, position and rotation afresh, because the one
        // camera is reused and would otherwise keep the last case's values.
        cam.orthographic = c.ortho;
        cam.rect = c.viewport;
        rig.transform().setPosition(c.position);
        rig.transform().setEulerAngles(c.euler);
        for (Vec3 p : points) {
            // p is given in the camera's frame, so it lies in front of every pose.
            Vec3 world = rig.transform().position() + rig.transform().rotation() * p;
            Vec3 screen = cam.WorldToScreenPoint(world);
            // The point was turned and moved with the camera, so its depth must come back as the z
            // it had in the camera's own frame, in both projections.
            EXPECT_NEAR(screen.z, p.z, 1e-3f);
            expectNear(cam.ScreenToWorldPoint(screen), world);
            expectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(world)), world);
        }
    }
}

TEST_F(CameraTest, OrthographicIgnoresDepth) {
    cam.orthographic = true;
    cam.orthographicSize = 5;
    rig.transform().setPosition({0, 0, -10});
    // Half the view height is 5 units whatever the distance.
    expectNear(cam.WorldToScreenPoint({0, 5, 0}), {640, 720, 10});
    expectNear(cam.WorldToScreenPoint({0, 5, 90}), {640, 720, 100});
    // The screen is now half as wide as it is tall, so half the view width is 5 * 0.5 = 2.5 units
    // and x = 2.5 lands on the right edge.
    world.device().setScreenSize(500, 1000);
    expectNear(cam.WorldToViewportPoint({2.5f, -5, 0}), {1, 0, 10}, 1e-4f);
    // The centre pixel at depth 3 lies 3 units ahead of a camera at z = -10, which gives z = -7.
    expectNear(cam.ScreenToWorldPoint({250, 500, 3}), {0, 0, -7});
}

TEST_F(CameraTest, MainIsTheLiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    rig.setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &cam);
    GameObject& other = world.createObject("Other");
    auto& second = other.addComponent<Camera>();
    other.setTag("MainCamera");
    // With two tagged cameras the earlier one stays the main camera. Taking its tag away hands the
    // role to the second at once.
    EXPECT_EQ(Camera::main(), &cam);
    rig.setTag("Untagged");
    EXPECT_EQ(Camera::main(), &second);
    world.destroy(other);
    // Destroying waits for the end of the frame, so one has to run before the second camera is
    // gone. The first is untagged by then, which leaves none.
    world.frame();
    EXPECT_EQ(Camera::main(), nullptr);
    rig.setTag("MainCamera");
    // The tag is back, but a disabled component does not count as live.
    cam.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace fw
