// The driving model: speed limits, braking, steering, the bounds rectangle.

#include <cmath>

#include "tests/platform/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

// drive() steps the model by hand, so no frame runs and no held axis takes part. One second is 60
// steps of 1/60 s, which bring the speed to 6 m/s; the next 4 s would bring it to 30 without the
// limit.
TEST_F(VehicleTest, FullThrottleAcceleratesToTheSpeedLimitAndHoldsIt) {
    fw::VehicleController& v = build();
    drive(v, 1, 1, 0);
    EXPECT_NEAR(v.speed(), v.acceleration * 1, 1e-3);
    drive(v, 4, 1, 0);
    EXPECT_FLOAT_EQ(v.speed(), v.maxSpeed);
    // 2 s to the limit (6 m/s² up to 12 m/s) cover 12 m, the other 3 s at 12 m/s cover 36 m.
    EXPECT_NEAR(v.position().z, 12 + 36, 0.2);
    EXPECT_NEAR(v.position().x, 0, 1e-4);
}

TEST_F(VehicleTest, ReverseIsLimitedToTheReverseSpeed) {
    fw::VehicleController& v = build();
    // Five seconds are far more than reaching the reverse limit takes. The distance is only
    // bounded: more than 15 m backwards means an average above 3 m/s.
    drive(v, 5, -1, 0);
    EXPECT_FLOAT_EQ(v.speed(), -v.reverseSpeed);
    EXPECT_LT(v.position().z, -15);
}

// The limits differ by direction, and setSpeed cuts silently. A start speed in the tables below
// must lie between -reverseSpeed and maxSpeed, or the case would start from another speed than it
// states.
TEST_F(VehicleTest, SetSpeedIsClampedToTheLimits) {
    fw::VehicleController& v = build();
    v.setSpeed(100);
    EXPECT_FLOAT_EQ(v.speed(), v.maxSpeed);
    v.setSpeed(-100);
    EXPECT_FLOAT_EQ(v.speed(), -v.reverseSpeed);
}

// The results follow from 0.2 s, or 12 steps, at a constant rate. The brake takes off 15 * 0.2 =
// 3, so 10 becomes 7; half throttle against travel takes off half of that, 1.5, leaving 8.5;
// coasting takes off 3 * 0.2 = 0.6, leaving 9.4. From 2 m/s the brake would overshoot to -1, so
// the model has to stop at zero.
struct SlowCase {
    const char* what;
    float start;
    float throttle;
    bool brake;
    float after;  // Speed after 0.2 s.
};

class SlowingTest : public VehicleTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowingTest, SpeedAfterAFifthOfASecond) {
    const SlowCase c = GetParam();
    fw::VehicleController& v = build();
    v.setSpeed(c.start);
    drive(v, 0.2, c.throttle, 0, c.brake);
    EXPECT_NEAR(v.speed(), c.after, 1e-3) << c.what;
}

// Defaults: brake 15 m/s², drag 3 m/s².
INSTANTIATE_TEST_SUITE_P(
    Vehicle, SlowingTest,
    ::testing::Values(SlowCase{"brake", 10, 0, true, 7},
                      SlowCase{"brake wins over throttle", 10, 1, true, 7},
                      SlowCase{"full throttle against travel", 10, -1, false, 7},
                      SlowCase{"half throttle against travel", 10, -0.5f, false, 8.5f},
                      SlowCase{"forward throttle while reversing", -4, 1, false, -1},
                      SlowCase{"brake while reversing", -4, 0, true, -1},
                      SlowCase{"coasting", 10, 0, false, 9.4f},
                      SlowCase{"brake stops without reversing", 2, 0, true, 0},
                      SlowCase{"coasting stops without reversing", 0.3f, 0, false, 0}));

// At 15 m/s² the 3 m/s are gone in just 0.2 s, so the first drive ends at the standstill. One more
// step with the same throttle would already reverse the car and fail the zero check.
TEST_F(VehicleTest, ThrottleAgainstTravelStopsTheCarThenDrivesItTheOtherWay) {
    fw::VehicleController& v = build();
    v.setSpeed(3);
    drive(v, 0.2, -1, 0);
    EXPECT_FLOAT_EQ(v.speed(), 0);
    drive(v, 1, -1, 0);
    EXPECT_NEAR(v.speed(), -v.reverseSpeed, 1e-3);
}

// Yaw is positive to the right and is read back in the range -180 to 180, so an expected value
// must lie in it. The turn grows with speed: 4 m/s in reverse gives 4/5 of 40.12, with the sign
// turned, which is -32.09. It isn't proportional to the steering: half lock gives 18.07, less than
// half of 40.12.
struct SteerCase {
    const char* what;
    float speed;
    float steering;
    float yaw;  // Degrees after 0.5 s; 0.5 s at 5 m/s on full lock turns by 40.1°.
};

class SteeringTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTest, HeadingAfterHalfASecond) {
    const SteerCase c = GetParam();
    fw::VehicleController& v = build();
    // The throttle is zero here, so drag would take 1.5 m/s off in the half second and the heading
    // would fall short of the table.
    v.drag = 0;
    v.setSpeed(c.speed);
    drive(v, 0.5, 0, c.steering);
    EXPECT_NEAR(yawOf(v), c.yaw, 0.05) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Vehicle, SteeringTest,
                         ::testing::Values(SteerCase{"standing car does not turn", 0, 1, 0},
                                           SteerCase{"right at 5 m/s", 5, 1, 40.12f},
                                           SteerCase{"left at 5 m/s", 5, -1, -40.12f},
                                           SteerCase{"half lock", 5, 0.5f, 18.07f},
                                           SteerCase{"reversing turns the other way", -4, 1,
                                                     -32.09f},
                                           SteerCase{"straight", 5, 0, 0}));

TEST_F(VehicleTest, TurningBendsThePathTowardsTheTurn) {
    fw::VehicleController& v = build();
    v.setSpeed(5);
    drive(v, 1, 1, 1);
    EXPECT_GT(v.position().x, 0.5f) << "a right turn heads towards +x";
    EXPECT_FLOAT_EQ(v.forward().length(), 1);
    EXPECT_FLOAT_EQ(v.forward().y, 0);
}

// Yaw 0 heads towards +z and 90 towards +x. Each run starts at x 1, z 2, and only the coordinate
// along the heading changes, up to the edge on that side.
struct BoundsCase {
    const char* what;
    float yaw;
    fw::Vec3 end;
};

class BoundsTest : public VehicleTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsTest, TheCarStopsAtTheEdgeOfTheRectangle) {
    const BoundsCase c = GetParam();
    fw::VehicleController& v = build({1, 0, 2}, c.yaw);
    // The second component of each corner is z, not y. Four seconds of full throttle would cover
    // about 36 m, while the farthest edge is 6 m away. The car's position itself ends on the edge;
    // its collider's half width isn't taken off.
    v.boundsMin = {-5, -3};
    v.boundsMax = {6, 8};
    drive(v, 4, 1, 0);
    EXPECT_NEAR(v.position().x, c.end.x, 1e-3) << c.what;
    EXPECT_NEAR(v.position().z, c.end.z, 1e-3) << c.what;
    drive(v, 0.1, 1, 0);
    EXPECT_NEAR(v.position().x, c.end.x, 1e-3) << "still held: " << c.what;
    EXPECT_NEAR(v.position().z, c.end.z, 1e-3) << "still held: " << c.what;
    // Unhindered, the car would be at its limit of 12 m/s by now. One step of throttle adds 0.1
    // m/s, so a speed under 1 shows that it doesn't build up behind the edge and shoot out later.
    EXPECT_LT(v.speed(), 1) << "the edge stops the car: " << c.what;
}

INSTANTIATE_TEST_SUITE_P(Vehicle, BoundsTest,
                         ::testing::Values(BoundsCase{"north", 0, {1, 0, 8}},
                                           BoundsCase{"east", 90, {6, 0, 2}},
                                           BoundsCase{"south", 180, {1, 0, -3}},
                                           BoundsCase{"west", 270, {-5, 0, 2}}));

TEST_F(VehicleTest, EqualBoundsMeanNoRectangle) {
    fw::VehicleController& v = build();
    // The default corners are equal, which turns the limit off instead of pinning the car to one
    // point. Five seconds cover about 48 m, so passing 40 shows that nothing held it.
    EXPECT_FALSE(v.hasBounds());
    drive(v, 5, 1, 0);
    EXPECT_GT(v.position().z, 40);
}

}  // namespace
}  // namespace vehicle_test
