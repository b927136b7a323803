// The follow camera: behind and above the target, looking at it; snapping or damped.

#include <cmath>

#include "platform/vehicle/follow_camera.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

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
    expectNear(t.position(), {2, 4, 5});
    expectNear(t.forward(), fw::Vec3{8, -4, 0}.normalized());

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
    world.destroy(*car);
    world.frame();
    world.frame();
    EXPECT_FALSE(f.target);
    expectNear(f.transform().position(), {0, 4, -8});
}

}  // namespace
}  // namespace vehicle_test
