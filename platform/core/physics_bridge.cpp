/*
 * Keeps a physics proxy for each enabled collider and turns the contact events of a physics step
 * into trigger callbacks on components. Enabling a collider builds its proxy, with the collider's
 * slot id packed into the proxy's user data. Each step sends current poses to physics, runs it,
 * then maps the events back through those ids to components that still exist. Ray hits take the
 * same way back. Callbacks may destroy objects, so the code holds handles and resolves them again
 * before use.
 */
#include "platform/core/physics_bridge.h"

#include <algorithm>

#include "platform/core/register.h"
#include "platform/core/world.h"

namespace fw {

namespace {
// The index takes the high 32 bits: index 2, generation 5 becomes 0x0000000200000005. A packed 0
// is the empty id.
std::uint64_t pack(SlotId id) {
    return (std::uint64_t{id.index} << 32) | id.generation;
}
SlotId unpack(std::uint64_t v) {
    return {static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v & 0xFFFFFFFFu)};
}
}  // namespace

FW_REGISTER(Collider, "Collider") {
    r.field("isTrigger", &Collider::isTrigger);
    r.field("center", &Collider::center);
}

FW_REGISTER(BoxCollider, "BoxCollider") {
    r.base<Collider>();
    r.field("size", &BoxCollider::size);
}

FW_REGISTER(SphereCollider, "SphereCollider") {
    r.base<Collider>();
    r.field("radius", &SphereCollider::radius);
}

FW_REGISTER(Rigidbody, "Rigidbody") {
    r.field("isKinematic", &Rigidbody::isKinematic);
    r.field("velocity", &Rigidbody::velocity);
}

void Collider::onEnable() {
    world().physicsBridge().add(*this);
}
void Collider::onDisable() {
    world().physicsBridge().remove(*this);
}
// Harmless after onDisable(): remove() returns at once when the proxy is already cleared.
void Collider::onDestroy() {
    world().physicsBridge().remove(*this);
}
void Collider::syncPose() {
    world().physicsBridge().syncPose(*this);
}

// The walk starts at the collider's own object, so the nearest body wins over one further up.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* b = t->gameObject().getComponent<Rigidbody>()) return b;
    return nullptr;
}

Pose Collider::pose() const {
    const Transform& t = transform();
    return {t.position(), t.rotation(), t.lossyScale()};
}

// Ids count up from 1, which leaves 0 to mean "no body" in add().
void Rigidbody::onCreate() {
    bodyId_ = world().physicsBridge().newBodyId();
}

void Rigidbody::onFixedUpdate() {
    if (!isKinematic)
        transform().translate(velocity * static_cast<float>(world().time().fixedDeltaTime));
}

PhysicsBridge::PhysicsBridge(World& world) : world_(world) {}
PhysicsBridge::~PhysicsBridge() = default;

void PhysicsBridge::add(Collider& c) {
    // One proxy per collider: a repeated add changes nothing.
    if (c.proxy_) return;
    ColliderDesc d;
    d.shape = c.shape();
    d.pose = c.pose();
    d.isTrigger = c.isTrigger;
    Rigidbody* body = c.attachedRigidbody();
    d.bodyId = body ? body->bodyId() : 0;
    d.layer = c.gameObject().layer();
    // An id instead of a pointer, so an event or ray hit that outlives the collider resolves to
    // null.
    d.userData = pack(c.id());
    c.proxy_ = physics_.add(d);
    // Decided here once: a collider that gains a body later is not followed until it is removed
    // and added again.
    if (body) moving_.push_back(&c);
    fresh_.push_back(&c);
}

// An entry left in fresh_ does no harm, since syncPose() skips a collider without a proxy. The
// sweep of moving_ also drops handles whose target is gone.
void PhysicsBridge::remove(Collider& c) {
    if (!c.proxy_) return;
    physics_.remove(c.proxy_);
    c.proxy_ = {};
    std::erase_if(moving_, [&](const Ref<Collider>& r) { return r.id() == c.id() || !r; });
}

void PhysicsBridge::syncPose(Collider& c) {
    if (!c.proxy_) return;
    physics_.setPose(c.proxy_, c.pose());
    physics_.setTrigger(c.proxy_, c.isTrigger);
    physics_.setShape(c.proxy_, c.shape());
}

void PhysicsBridge::step() {
    // Taking the list out leaves fresh_ empty, so each new collider gets this full update, shape
    // included, once.
    for (auto& r : std::exchange(fresh_, {}))
        if (Collider* c = r.get()) syncPose(*c);
    // The shape is not resent here, so a later change of size or center needs syncPose().
    for (auto& r : moving_)
        if (Collider* c = r.get()) {
            physics_.setPose(c->proxy_, c->pose());
            physics_.setTrigger(c->proxy_, c->isTrigger);
        }
    physics_.step();
    // The event list stays as it is until the next step, whatever the callbacks do.
    std::vector<ContactEvent> events(physics_.events().begin(), physics_.events().end());
    for (const auto& e : events) dispatch(e);
}

void PhysicsBridge::dispatch(const ContactEvent& e) {
    // A dead proxy yields 0, the empty id, and the event is then dropped for both sides. The cast
    // relies on user data holding collider ids, as add() writes them.
    auto* a = static_cast<Collider*>(
        world_.componentAt(unpack(physics_.isAlive(e.a) ? physics_.find(e.a)->userData : 0)));
    auto* b = static_cast<Collider*>(
        world_.componentAt(unpack(physics_.isAlive(e.b) ? physics_.find(e.b)->userData : 0)));
    if (!a || !b) return;
    Ref<Collider> ra(a), rb(b);
    bool enter = e.kind == ContactEvent::Kind::Enter;
    // Each side's object hears of the other collider; so does its body's object when that is a
    // different object. A callback may remove or disable either side: re-check before each.
    auto tell = [&](Ref<Collider> self, Ref<Collider> other) {
        Collider* s = self.get();
        Collider* o = other.get();
        if (!s || !o || !s->isLive() || !o->isLive()) return;
        std::vector<ObjectRef> targets{s->gameObject().ref()};
        if (Rigidbody* body = s->attachedRigidbody();
            body && &body->gameObject() != &s->gameObject())
            targets.push_back(body->gameObject().ref());
        for (auto& t : targets) {
            GameObject* obj = t.get();
            if (!obj) continue;
            // Ids are copied first because a callback may add or remove components, which would
            // upset a loop over the live list.
            std::vector<SlotId> ids;
            for (const auto& c : obj->components()) ids.push_back(c->id());
            for (SlotId id : ids) {
                Component* c = world_.componentAt(id);
                o = other.get();
                if (!c || !c->isLive() || !o) continue;
                if (enter)
                    c->onTriggerEnter(*o);
                else
                    c->onTriggerExit(*o);
            }
        }
    };
    // The first collider's side is told first; if its callbacks remove either collider, the second
    // side hears nothing.
    tell(ra, rb);
    tell(rb, ra);
}

std::optional<RaycastHit> PhysicsBridge::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask,
                                                 bool includeTriggers) const {
    auto hit = physics_.raycast(origin, direction, maxDistance, layerMask, includeTriggers);
    if (!hit) return std::nullopt;
    auto* c = static_cast<Collider*>(world_.componentAt(unpack(hit->userData)));
    // A hit on a vanished collider counts as a miss; the ray is not continued behind it.
    if (!c) return std::nullopt;
    return RaycastHit{Ref<Collider>(c), hit->point, hit->distance};
}

}  // namespace fw
