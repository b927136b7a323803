#pragma once
// Colliders and bodies. A collider belongs to the nearest body on its object or above it; a
// collider without a body is static: it is placed when enabled and not followed afterwards
// (call syncPose() after moving one by code).

#include <optional>

#include "platform/core/component.h"
#include "platform/physics/collider.h"

namespace fw {

class Rigidbody;

class Collider : public Component {
  public:
    bool isTrigger = false;
    Vec3 center{};

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    virtual Shape shape() const = 0;
    Rigidbody* attachedRigidbody() const;  // The body it moves with, or null.
    ColliderId proxy() const { return proxy_; }
    void syncPose();  // Tells physics where the object is now.
    Pose pose() const;

  private:
    friend class PhysicsBridge;
    ColliderId proxy_;
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};
    Shape shape() const override { return Shape::box(center, size); }
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    Shape shape() const override { return Shape::sphere(center, radius); }
};

// Marks an object as a body: its colliders (and those below it) move with it and never test
// each other. Vehicles and carried volumes are bodies.
class Rigidbody : public Component {
  public:
    bool isKinematic = true;
    Vec3 velocity{};  // World units per second, applied each physics step when not kinematic.

    void onCreate() override;
    void onFixedUpdate() override;
    std::uint32_t bodyId() const { return bodyId_; }

  private:
    std::uint32_t bodyId_ = 0;
};

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point;
    float distance = 0;
};

}  // namespace fw
