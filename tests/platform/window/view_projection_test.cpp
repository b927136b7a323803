/*
 * Compares the window's projection with the engine camera's screen points, then checks which
 * points are refused and how a partial viewport is placed. A projection is built from a camera and
 * a target size, and gives a pixel position with a depth, or nothing when the point cannot be
 * shown.
 */
#include "platform/window/view_projection.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace fw {
namespace {

struct CameraCase {
    const char* name;
    Vec3 position;
    Vec3 euler;
    bool orthographic;
};

// The window's projection must put every point where the engine's camera says it is: the UI
// and the game compute screen points through Camera, the picture through ViewProjection.
TEST(ViewProjectionTest, AgreesWithTheEngineCamera) {
    const CameraCase cameras[] = {
        {"three-quarter", {0, 12, -14}, {40, 0, 0}, false},
        {"top-down ortho", {3, 30, 2}, {90, 0, 0}, true},
        {"turned", {-5, 8, 6}, {30, 135, 0}, false},
    };
    // Chosen to lie in front of all three cameras, since the ASSERT below needs a result for each
    // pair.
    const Vec3 points[] = {{0, 0, 0}, {4, 0, 3}, {-6, 1, 9}, {2.5f, 3, -1}};
    for (const CameraCase& c : cameras) {
        World world;
        GameObject& o = world.createObject("cam");
        o.transform().setPosition(c.position);
        o.transform().setEulerAngles(c.euler);
        auto& cam = o.addComponent<Camera>();
        cam.orthographic = c.orthographic;
        cam.orthographicSize = 12;
        // The size must equal the screen the camera computes with, or the two answers would differ
        // by a scale.
        auto view = window::ViewProjection::of(cam, 1280, 720);
        for (Vec3 p : points) {
            Vec3 expected = cam.WorldToScreenPoint(p);
            auto got = view.project(p);
            ASSERT_TRUE(got) << c.name;
            EXPECT_NEAR(got->x, expected.x, 0.05f) << c.name;
            // The camera counts y from the bottom, so a point at 700 there belongs in row 20.
            EXPECT_NEAR(got->y, 720 - expected.y, 0.05f) << c.name << " (SDL rows from the top)";
            EXPECT_NEAR(got->depth, expected.z, 1e-3f) << c.name;
        }
    }
}

TEST(ViewProjectionTest, PointsBehindThePerspectiveCameraAreNotProjected) {
    World world;
    GameObject& o = world.createObject("cam");
    auto& cam = o.addComponent<Camera>();
    auto view = window::ViewProjection::of(cam, 640, 480);
    // The camera keeps its default place at the origin, looking along +z, so a negative z is
    // behind it.
    EXPECT_FALSE(view.project({0, 0, -3}));
    EXPECT_FALSE(view.project({0, 0, 0.1f})) << "inside the near plane";
    EXPECT_TRUE(view.project({0, 0, 5}));
}

TEST(ViewProjectionTest, ViewportRectangleScalesToTheTarget) {
    World world;
    GameObject& o = world.createObject("cam");
    auto& cam = o.addComponent<Camera>();
    cam.rect = {0.5f, 0, 0.5f, 1};
    auto view = window::ViewProjection::of(cam, 800, 600);
    auto centre = view.project({0, 0, 10});
    ASSERT_TRUE(centre);
    // The viewport is the right half, pixels 400 to 800, so a point straight ahead lands at 400 +
    // 400 / 2 = 600 and not at the target's centre.
    EXPECT_NEAR(centre->x, 600, 0.01f);
    EXPECT_NEAR(centre->y, 300, 0.01f);
}

}  // namespace
}  // namespace fw
