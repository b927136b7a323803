#pragma once
// Joins colliders to the physics world: proxies for live colliders, pose updates of bodies,
// and trigger callbacks to both objects of each pair after every physics step.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/physics_components.h"
#include "platform/physics/physics_world.h"

namespace fw {

class World;

class PhysicsBridge {
  public:
    explicit PhysicsBridge(World& world);
    ~PhysicsBridge();

    PhysicsWorld& world() { return physics_; }
    void add(Collider& c);
    void remove(Collider& c);
    void syncPose(Collider& c);
    std::uint32_t newBodyId() { return nextBody_++; }

    void step();  // One fixed step: body poses, contacts, then callbacks.

    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = kAllLayers,
                                      bool includeTriggers = true) const;

  private:
    void dispatch(const ContactEvent& e);

    World& world_;
    PhysicsWorld physics_;
    std::vector<Ref<Collider>> moving_;  // Colliders with a body: their poses follow it.
    // Colliders added since the last step: code often sets them up right after adding them.
    std::vector<Ref<Collider>> fresh_;
    std::uint32_t nextBody_ = 1;
};

}  // namespace fw
