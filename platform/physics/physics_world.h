#pragma once
// A world of collider proxies: it knows shapes, poses and flags, never scene objects. The owner
// adds a proxy per live collider, updates the poses of moving ones, calls step() once per fixed
// step and dispatches events() to both colliders of each pair.
//
// Pairing: two colliders are tested only when at least one is a trigger, at least one has a body
// and they do not share a body. Colliders with a body are moving; a collider without one is
// static (filed in a grid over the x/z plane) until its pose first changes, after which it is
// kept with the moving ones. Static colliders never test each other, so the cost of a step grows
// with the moving colliders and their contacts, not with the number of static ones.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/geometry.h"
#include "platform/physics/static_grid.h"

namespace fw {

class PhysicsWorld {
  public:
    // Adds a collider; it takes part from the next step() and in queries at once.
    ColliderId add(const ColliderDesc& desc);
    // Removes a collider and forgets its pairs without exit events. False for a stale id.
    bool remove(ColliderId id);
    bool isAlive(ColliderId id) const;
    // The collider's current description, or null for a stale id. Valid until the next add().
    const ColliderDesc* find(ColliderId id) const;
    size_t size() const { return slots_.size() - free_.size(); }

    // Each setter returns false (and changes nothing) for a stale id; setting an unchanged value
    // is a no-op, so re-sending a static collider's pose each step keeps it static.
    // Disabling forgets the collider's pairs without exit events; a collider enabled again while
    // overlapping gets a fresh enter at the next step(). Disabled colliders are left out of
    // steps and queries.
    bool setEnabled(ColliderId id, bool enabled);
    // Moves the collider; a static one is kept with the moving ones from then on.
    bool setPose(ColliderId id, const Pose& pose);
    bool setShape(ColliderId id, const Shape& shape);
    bool setTrigger(ColliderId id, bool isTrigger);
    // Reassigns the collider's body (0 = none, which makes it static again).
    bool setBody(ColliderId id, uint32_t bodyId);
    bool setLayer(ColliderId id, int layer);  // Clamped to 0..31.
    bool setUserData(ColliderId id, uint64_t userData);

    // Clears the previous events, computes the overlapping pairs and records exits (pairs that
    // stopped overlapping) then enters (pairs that started), each in order of (a.index, b.index).
    void step();
    // The events of the last step(); unchanged by anything but the next step(), so they may be
    // dispatched while colliders are removed or disabled (check isAlive / find before use).
    std::span<const ContactEvent> events() const { return events_; }
    // The pairs overlapping as of the last step(), sorted by (a.index, b.index), less any pair
    // forgotten since. Invalidated by step(), remove() and setEnabled().
    std::span<const ContactPair> contacts() const { return contacts_; }
    bool inContact(ColliderId a, ColliderId b) const;

    // The nearest enabled collider hit by the ray within maxDistance (direction need not be unit
    // length). Colliders the ray starts inside are not hit. Equal distances go to the lower index.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                  uint32_t layerMask = kAllLayers,
                                  bool includeTriggers = true) const;
    // Enabled colliders overlapping the sphere or box, in index order.
    std::vector<ColliderId> overlapSphere(Vec3 center, float radius,
                                          uint32_t layerMask = kAllLayers,
                                          bool includeTriggers = true) const;
    std::vector<ColliderId> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = {},
                                       uint32_t layerMask = kAllLayers,
                                       bool includeTriggers = true) const;

  private:
    enum class Home : uint8_t { None, Solid, Triggers, Moving };
    struct Slot {
        ColliderDesc desc;
        WorldShape shape;
        Aabb box;
        uint32_t generation = 0;
        uint32_t movingAt = 0;
        bool alive = false;
        bool moved = false;  // Body-less but posed since it was last made static.
        Home home = Home::None;
    };

    Slot* live(ColliderId id);
    const Slot* live(ColliderId id) const;
    ColliderId idOf(uint32_t index) const { return {index, slots_[index].generation}; }
    void place(uint32_t index);
    void unplace(uint32_t index);
    void forgetPairs(uint32_t index);
    bool accepts(const Slot& s, uint32_t layerMask, bool includeTriggers) const;
    std::vector<ColliderId> overlap(const WorldShape& q, uint32_t layerMask,
                                    bool includeTriggers) const;

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> moving_;
    StaticGrid solid_, triggers_;
    std::vector<ContactPair> contacts_;
    std::vector<ContactEvent> events_;
    // Scratch kept between steps to avoid reallocating.
    std::vector<uint64_t> found_;
    std::vector<ContactPair> next_;
    std::vector<ContactEvent> enters_;
    std::vector<std::pair<float, uint32_t>> sweep_;
};

}  // namespace fw
