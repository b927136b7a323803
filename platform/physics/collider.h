#pragma once
// Value types of the physics world: collider ids, shapes, poses, contact events and ray hits.

#include <cstdint>

#include "platform/base/math.h"

namespace fw {

// Names one collider of a PhysicsWorld. A removed collider's id goes stale: the world detects it
// by generation and never reads the slot's new occupant through it.
struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live collider, so a default id is always stale.
    constexpr bool operator==(const ColliderId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

// A shape in the collider's own space: scaled by the pose's scale, rotated, then moved.
struct Shape {
    enum class Kind : uint8_t { Box, Sphere };
    Kind kind = Kind::Box;
    Vec3 center;                      // Offset from the pose origin, in local units.
    Vec3 halfExtents{.5f, .5f, .5f};  // Box only.
    float radius = .5f;               // Sphere only.

    static constexpr Shape box(Vec3 center, Vec3 size) {
        return {Kind::Box, center, size * .5f, 0};
    }
    static constexpr Shape sphere(Vec3 center, float radius) {
        return {Kind::Sphere, center, {}, radius};
    }
    constexpr bool operator==(const Shape&) const = default;
};

// World pose of the collider's object: position, rotation and lossy (world) scale.
// A box's world half extents are |scale| * halfExtents per axis; a sphere's radius is scaled by
// the largest |scale| component.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct ColliderDesc {
    Shape shape;
    Pose pose;
    bool isTrigger = false;
    // The nearest body on the object or above it; 0 = none. Colliders of one body never pair.
    // A collider with a body is moving; one without is static until its pose first changes.
    uint32_t bodyId = 0;
    int layer = 0;  // 0..31, used by query masks.
    bool enabled = true;
    uint64_t userData = 0;
};

// A pair of overlapping colliders; a.index < b.index.
struct ContactPair {
    ColliderId a, b;
    constexpr bool operator==(const ContactPair&) const = default;
};

struct ContactEvent {
    enum class Kind : uint8_t { Enter, Exit };
    Kind kind = Kind::Enter;
    ColliderId a, b;  // a.index < b.index; both sides receive the callback.
    constexpr bool operator==(const ContactEvent&) const = default;
};

struct RayHit {
    ColliderId collider;
    Vec3 point;
    float distance = 0;
    uint64_t userData = 0;
};

}  // namespace fw
