#pragma once
// World-space shapes and the exact tests between them: oriented box (OBB) and sphere overlap by
// the separating-axis test, ray casts against either. Touching shapes do not overlap.

#include <optional>

#include "platform/base/math.h"
#include "platform/physics/collider.h"

namespace fw {

struct Aabb {
    Vec3 min, max;
};

// True when the boxes overlap or touch (the broadphase keeps touching candidates).
constexpr bool touches(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// A shape placed in the world: a box has unit axes and half extents along them.
struct WorldShape {
    Shape::Kind kind = Shape::Kind::Box;
    Vec3 center;
    Vec3 axis[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 halfExtents;
    float radius = 0;
};

// Places a local shape at a pose (see Pose for how scale applies).
WorldShape toWorld(const Shape& shape, const Pose& pose);

// The smallest axis-aligned box holding the shape.
Aabb boundsOf(const WorldShape& s);

// Exact overlap of two shapes; shapes that only touch do not overlap.
bool overlaps(const WorldShape& a, const WorldShape& b);

// Distance along the unit direction to where the ray enters the shape, within maxDistance.
// A ray starting inside the shape does not hit it.
std::optional<float> raycast(const WorldShape& s, Vec3 origin, Vec3 unitDirection,
                             float maxDistance);

}  // namespace fw
