/*
 * Checks the shape functions directly, without a world: exact overlap, bounds, posing and ray
 * casts. Named cases in tables run through one loop for overlaps and one for rays, and separate
 * tests cover bounds and scaling. The helpers centre a shape on a position at unit scale, taking
 * full edge lengths for boxes and a radius for spheres. Two conventions run through the tables:
 * shapes that merely touch don't overlap, and a ray that starts inside a shape doesn't hit it.
 */
#include "platform/physics/geometry.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

WorldShape box(Vec3 at, Vec3 size, Quat rot = {}) {
    return toWorld(Shape::box({}, size), {at, rot, {1, 1, 1}});
}
WorldShape ball(Vec3 at, float r) {
    return toWorld(Shape::sphere({}, r), {at, {}, {1, 1, 1}});
}

struct OverlapCase {
    const char* name;
    WorldShape a, b;
    bool overlap;
};

TEST(Geometry, OverlapTable) {
    Quat yaw45 = Quat::euler({0, 45, 0});
    Quat tilted = Quat::euler({30, 20, 10});
    // A unit box turned by 45 degrees reaches .7071 from its centre, so two crossed edges meet at
    // a distance of 1.4142. The crossed-edge cases lie .05 to either side of that, at 1.4642 and
    // 1.3642. Likewise the corner case has the corner at .707 and the other box's face at 1.15 -
    // .5 = .65.
    const OverlapCase cases[] = {
        {"aligned boxes overlapping", box({0, 0, 0}, {1, 1, 1}), box({.9f, 0, 0}, {1, 1, 1}), true},
        {"aligned boxes touching", box({0, 0, 0}, {1, 1, 1}), box({1, 0, 0}, {1, 1, 1}), false},
        {"aligned boxes apart in y", box({0, 0, 0}, {1, 1, 1}), box({0, 1.2f, 0}, {1, 1, 1}),
         false},
        // The 45-degree box's bounds reach x = 0.707 and overlap the other box; its faces don't.
        {"rotated box beside a box, bounds overlap", box({0, 0, 0}, {1, 1, 1}, yaw45),
         box({1.2f, 0, 1.2f}, {1, 1, 1}), false},
        {"rotated box corner into a box", box({0, 0, 0}, {1, 1, 1}, yaw45),
         box({1.15f, 0, 0}, {1, 1, 1}), true},
        // Crossed edges (one along z, one along x): only the edge-edge axis y separates them.
        {"crossed edges apart", box({0, 0, 0}, {1, 1, 1}, Quat::euler({0, 0, 45})),
         box({0, 1.4642f, 0}, {1, 1, 1}, Quat::euler({45, 0, 0})), false},
        {"crossed edges overlapping", box({0, 0, 0}, {1, 1, 1}, Quat::euler({0, 0, 45})),
         box({0, 1.3642f, 0}, {1, 1, 1}, Quat::euler({45, 0, 0})), true},
        {"tilted boxes overlapping", box({0, 0, 0}, {2, 1, 1}, tilted),
         box({.5f, .5f, .2f}, {1, 1, 1}, yaw45), true},
        {"rotated box vs sphere near its bounds corner", box({0, 0, 0}, {2, 2, 2}, yaw45),
         ball({1.2f, 0, 1.2f}, .4f), false},
        {"rotated box vs sphere at its face", box({0, 0, 0}, {2, 2, 2}, yaw45),
         ball({.9f, 0, .9f}, .4f), true},
        {"sphere inside box", box({0, 0, 0}, {4, 4, 4}), ball({.5f, .5f, .5f}, .1f), true},
        {"spheres overlapping", ball({0, 0, 0}, 1), ball({1.9f, 0, 0}, 1), true},
        {"spheres touching", ball({0, 0, 0}, 1), ball({2, 0, 0}, 1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(overlaps(c.a, c.b), c.overlap) << c.name;
        // Overlap must not depend on argument order, which matters most for the box and sphere
        // cases, where the two shapes differ in kind.
        EXPECT_EQ(overlaps(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

TEST(Geometry, RotatedBoxVsSphereBoundsOverlapButShapesDoNot) {
    WorldShape b = box({0, 0, 0}, {2, 2, 2}, Quat::euler({0, 45, 0}));
    WorldShape s = ball({1.2f, 0, 1.2f}, .4f);
    // Asserting that the bounds touch makes sure that the negative answer below comes from the
    // exact shape test.
    ASSERT_TRUE(touches(boundsOf(b), boundsOf(s)));
    EXPECT_FALSE(overlaps(b, s));
}

TEST(Geometry, PoseScalesThenRotatesThenMoves) {
    Shape local = Shape::box({1, 0, 0}, {2, 2, 2});
    // The offset (1, 0, 0) is scaled to 2 before the turn, then moved by 10. Scaling after the
    // turn would stretch it along z by -3 instead.
    WorldShape w = toWorld(local, {{10, 0, 0}, Quat::euler({0, 90, 0}), {2, 1, -3}});
    EXPECT_NEAR(w.center.x, 10, 1e-5);
    EXPECT_NEAR(w.center.z, -2, 1e-5);  // The +x offset, scaled by 2, turns to -z.
    // Half extents of 1 take the absolute scale on each axis, so a mirroring -3 still gives a
    // positive 3.
    EXPECT_EQ(w.halfExtents, (Vec3{2, 1, 3}));

    // A sphere stays a sphere under uneven scale: its radius takes the largest absolute factor,
    // here 3 out of 1, 3 and 2.
    WorldShape s = toWorld(Shape::sphere({}, 1), {{}, {}, {1, -3, 2}});
    EXPECT_FLOAT_EQ(s.radius, 3);

    // Turning about y widens the bounds in x to the half diagonal, 1.414, and leaves the height at
    // 1.
    Aabb a = boundsOf(box({0, 0, 0}, {2, 2, 2}, Quat::euler({0, 45, 0})));
    EXPECT_NEAR(a.max.x, std::sqrt(2.f), 1e-5);
    EXPECT_NEAR(a.max.y, 1, 1e-5);
}

struct RayCase {
    const char* name;
    WorldShape shape;
    Vec3 origin, dir;
    float maxDistance;
    std::optional<float> hit;
};

TEST(Geometry, RaycastTable) {
    // Distances are measured from the origin to the near surface: the box at 5 begins at 4, so a
    // limit of 3.9 misses it, and the sphere at 10 with radius 2 is hit at 8. The turned box shows
    // a corner at 5 - 1.414 = 3.586.
    const RayCase cases[] = {
        {"box ahead", box({5, 0, 0}, {2, 2, 2}), {0, 0, 0}, {1, 0, 0}, 100, 4.f},
        {"box behind", box({-5, 0, 0}, {2, 2, 2}), {0, 0, 0}, {1, 0, 0}, 100, std::nullopt},
        {"box beyond max distance",
         box({5, 0, 0}, {2, 2, 2}),
         {0, 0, 0},
         {1, 0, 0},
         3.9f,
         std::nullopt},
        {"box passing beside", box({5, 2, 0}, {2, 2, 2}), {0, 0, 0}, {1, 0, 0}, 100, std::nullopt},
        {"origin inside box", box({0, 0, 0}, {2, 2, 2}), {0, 0, 0}, {1, 0, 0}, 100, std::nullopt},
        {"rotated box corner",
         box({5, 0, 0}, {2, 2, 2}, Quat::euler({0, 45, 0})),
         {0, 0, 0},
         {1, 0, 0},
         100,
         5 - std::sqrt(2.f)},
        {"sphere ahead", ball({0, 0, 10}, 2), {0, 0, 0}, {0, 0, 1}, 100, 8.f},
        {"sphere missed", ball({0, 3, 10}, 2), {0, 0, 0}, {0, 0, 1}, 100, std::nullopt},
        {"origin inside sphere", ball({0, 0, 0}, 2), {0, 0, 0}, {0, 0, 1}, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        auto t = raycast(c.shape, c.origin, c.dir, c.maxDistance);
        // Stopping on a mismatch keeps the comparison below from reading an empty `c.hit`.
        ASSERT_EQ(t.has_value(), c.hit.has_value()) << c.name;
        if (t) {
            EXPECT_NEAR(*t, *c.hit, 1e-4) << c.name;
        }
    }
}

}  // namespace
}  // namespace fw
