// The follow camera: behind and above the target, looking at it; snapping or damped.

#include <cmath>

#include "platform/vehicle/follow_camera.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

// The rig starts at (0, 20, 0), away from the goals used below, so a camera that moved can be told
// from one that stayed. It has no target until the test sets one.
class FollowCameraTest : public VehicleTest {
  protected:
    fw::FollowCamera& rig(float damping) {
        fw::GameObject& cam = world.createObject("Rig");
        cam.transform().setPosition({0, 20, 0});
        auto& f = cam.addComponent<fw::FollowCamera>();
        f.distance = 8;
        f.height = 4;
        f.damping = damping;
        return f;
    }
    static void expectNear(fw::Vec3 a, fw::Vec3 b, float tol = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
};

TEST_F(FollowCameraTest, SnapsBehindAndAboveTheTargetAndLooksAtIt) {
    build({10, 0, 5}, 90);  // Heading +x.
    fw::FollowCamera& f = rig(0);
    f.setTarget(car->ref());
    world.frame();
    const fw::Transform& t = f.transform();
    // Behind a car heading +x means a smaller x: 10 - 8 = 2, with the height 4 added to y. The
    // line of sight runs from there back to the car, (8, -4, 0).
    expectNear(t.position(), {2, 4, 5});
    expectNear(t.forward(), fw::Vec3{8, -4, 0}.normalized());

    // Turned by 180 the car heads towards -z, so behind it is z 20 + 8 = 28. Without damping a
    // single frame has to be enough, however far the target jumped.
    car->transform().setPosition({10, 0, 20});
    car->transform().setEulerAngles({0, 180, 0});
    world.frame();
    expectNear(t.position(), {10, 4, 28});
}

TEST_F(FollowCameraTest, DampingClosesPartOfTheGapEachFrame) {
    build({0, 0, 0}, 0);
    fw::FollowCamera& f = rig(5);
    f.setTarget(car->ref());
    world.frame();
    // The share closed in one frame is 1 - exp(-damping * dt), about 0.08 here, so y goes from 20
    // to about 18.7. In this form two half steps close as much as one whole step, which keeps the
    // motion independent of the frame rate. Three more seconds leave a remainder far below the
    // tolerance of 0.01.
    const float k = 1 - std::exp(-5 * float(kStep));
    const fw::Vec3 start{0, 20, 0}, goal{0, 4, -8};
    expectNear(f.transform().position(), start + (goal - start) * k);
    frames(3);
    expectNear(f.transform().position(), goal, 0.01f);
}

TEST_F(FollowCameraTest, WithoutATargetTheCameraStays) {
    build();
    fw::FollowCamera& f = rig(0);
    world.frame();
    expectNear(f.transform().position(), {0, 20, 0});
    f.setTarget(car->ref());
    world.frame();
    expectNear(f.transform().position(), {0, 4, -8});
    // The camera holds a reference that turns false once the object is gone, and then keeps its
    // last place. The fixture's car and controller pointers don't notice, so they must not be used
    // after this.
    world.destroy(*car);
    world.frame();
    world.frame();
    EXPECT_FALSE(f.target);
    expectNear(f.transform().position(), {0, 4, -8});
}

}  // namespace
}  // namespace vehicle_test

namespace vehicle_test {
namespace {

// Degrees between the car's heading and the camera's line of sight to it, on the ground.
float swing(const fw::FollowCamera& f, const fw::VehicleController& car) {
    fw::Vec3 sight = car.position() - f.transform().position();
    const float a = std::atan2(sight.x, sight.z) * 180.f / 3.14159265f;
    const fw::Vec3 h = car.forward();
    // The difference of two angles can lie anywhere from -360 to 360; adding 540 makes it positive
    // before fmod, and the result falls in -180 to 180. A sight of 170 and a heading of -170 give
    // 340 + 540 = 880, then 160, then -20, so the swing is 20 and not 340.
    float d = std::fmod(a - std::atan2(h.x, h.z) * 180.f / 3.14159265f + 540.f, 360.f) - 180.f;
    return std::fabs(d);
}

class FollowCameraTurnTest : public VehicleTest {
  protected:
    // The largest swing while the car, at speed, turns at full lock for `seconds` and then
    // drives straight for a second.
    float turn(float headingDamping, float maxLag, float damping, float seconds = 3) {
        build({0, 0, 0}, 0);
        fw::GameObject& cam = world.createObject("Rig");
        auto& f = cam.addComponent<fw::FollowCamera>();
        f.distance = 10;
        f.height = 5;
        f.damping = damping;
        f.headingDamping = headingDamping;
        f.maxHeadingLag = maxLag;
        f.setTarget(car->ref());
        hold(1);
        // The car needs 2 s to reach 12 m/s; the third lets the camera settle, so that the swing
        // measured next comes from the turn alone.
        frames(3);  // Up to speed, straight.
        float worst = 0;
        hold(1, 1);
        for (int i = 0; i < int(seconds / kStep); ++i) {
            world.frame();
            worst = std::max(worst, swing(f, *controller));
            // A limit of zero is checked only against 180 degrees, the largest lag an angle can
            // have.
            EXPECT_LE(std::fabs(f.headingLag()), maxLag > 0 ? maxLag + 1e-3f : 180.f);
        }
        hold(1, 0);
        // The lag has 1.5 s of straight driving to fall below 2 degrees.
        frames(1.5);
        EXPECT_LT(swing(f, *controller), 2.f) << "straight behind again after the turn";
        return worst;
    }
};

TEST_F(FollowCameraTurnTest, HeadingDampingBoundsTheSwingOfATurn) {
    // Zero position damping leaves the heading lag as the only source of swing. The upper bound is
    // the 20 degree limit plus half a degree; the lower one fails if the heading damping has no
    // effect, since a camera fixed to the car's back would not swing.
    const float bounded = turn(3, 20, 0);
    EXPECT_LE(bounded, 20.5f) << "never further off the car's back than the lag allows";
    EXPECT_GT(bounded, 3.f) << "the camera still trails the turn a little, smoothly";
}

TEST_F(FollowCameraTurnTest, TheCameraKeepsItsDistanceThroughTheTurn) {
    build({0, 0, 0}, 0);
    fw::GameObject& cam = world.createObject("Rig");
    auto& f = cam.addComponent<fw::FollowCamera>();
    f.distance = 10;
    f.height = 5;
    f.headingDamping = 3;
    f.maxHeadingLag = 20;
    f.setTarget(car->ref());
    hold(1, 1);
    for (int i = 0; i < 120; ++i) {
        world.frame();
        fw::Vec3 d = controller->position() - f.transform().position();
        // The camera has to move round the car on a circle. Blending between two positions would
        // cut across it and bring the camera nearer than 10 m. The check starts with the first
        // frame, so there is no slow approach either.
        EXPECT_NEAR(std::hypot(d.x, d.z), 10.f, 1e-3f);
        EXPECT_NEAR(-d.y, 5.f, 1e-3f);
    }
}

}  // namespace
}  // namespace vehicle_test
