// Rotations: Euler angles round-trip and look rotations point where they should.

#include <gtest/gtest.h>

#include "platform/base/math.h"

namespace fw {
namespace {

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(MathTest, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 0, 0}, Vec3{0, 90, 0}, Vec3{0, 0, 45}, Vec3{10, 200, 30},
                   Vec3{350, 10, 5}}) {
        Quat q = Quat::euler(e);
        Quat back = Quat::euler(q.eulerAngles());
        // Both rotate a probe vector the same way, whichever angle triple came back.
        expectNear(q * Vec3{1, 2, 3}, back * Vec3{1, 2, 3});
    }
}

TEST(MathTest, YawTurnsForwardAboutUp) {
    expectNear(Quat::euler({0, 90, 0}) * Vec3{0, 0, 1}, {1, 0, 0});
    expectNear(Quat::euler({90, 0, 0}) * Vec3{0, 0, 1}, {0, -1, 0});
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUp) {
    for (Vec3 f : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{1, 1, 0}, Vec3{0, 1, 0}, Vec3{-3, 2, 5}}) {
        Quat q = Quat::lookRotation(f);
        expectNear(q * Vec3{0, 0, 1}, f.normalized());
        if (f.x != 0 || f.z != 0) {
            EXPECT_GT((q * Vec3{0, 1, 0}).y, -1e-4) << "not upside down";
        }
    }
}

}  // namespace
}  // namespace fw
