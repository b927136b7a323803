/*
 * Keeps collider slots, files each in one home and finds the overlapping pairs. A slot caches its
 * world shape and bounds; place() chooses the home from the description: the moving list, the
 * solid grid, the trigger grid or none when disabled. Changes that affect the choice unplace the
 * slot, edit it and place it again. step() collects pairs as sorted keys and merges them with the
 * previous contacts to produce events, so contacts_ must stay sorted between steps.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fw {

namespace {

// The lower index fills the high half, so both argument orders give one key and sorting keys sorts
// by (a.index, b.index). Indices 7 and 3 give (3 << 32) | 7.
uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

uint64_t pairKey(const ContactPair& p) {
    return pairKey(p.a.index, p.b.index);
}

bool samePose(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

int clampLayer(int layer) {
    return std::clamp(layer, 0, 31);
}

}  // namespace

// The pointer leads into slots_, so an add() that grows the vector invalidates it.
PhysicsWorld::Slot* PhysicsWorld::live(ColliderId id) {
    if (id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const PhysicsWorld::Slot* PhysicsWorld::live(ColliderId id) const {
    return const_cast<PhysicsWorld*>(this)->live(id);
}

ColliderId PhysicsWorld::add(const ColliderDesc& desc) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.desc = desc;
    s.desc.layer = clampLayer(desc.layer);
    s.shape = toWorld(desc.shape, desc.pose);
    s.box = boundsOf(s.shape);
    s.alive = true;
    s.moved = false;
    s.home = Home::None;
    // Reuse changes the generation, which makes ids of the previous occupant stale. On wrap-around
    // 0 is skipped, since it marks an id that names nothing.
    if (++s.generation == 0) s.generation = 1;
    place(index);
    return {index, s.generation};
}

bool PhysicsWorld::remove(ColliderId id) {
    Slot* s = live(id);
    if (!s) return false;
    unplace(id.index);
    // step() matches old and new pairs by index alone. A pair left here would be taken for a
    // contact of the slot's next occupant, which would then miss its enter event.
    forgetPairs(id.index);
    s->alive = false;
    free_.push_back(id.index);
    return true;
}

bool PhysicsWorld::isAlive(ColliderId id) const {
    return live(id) != nullptr;
}

const ColliderDesc* PhysicsWorld::find(ColliderId id) const {
    const Slot* s = live(id);
    return s ? &s->desc : nullptr;
}

bool PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
    Slot* s = live(id);
    if (!s) return false;
    if (s->desc.enabled == enabled) return true;
    if (!enabled) {
        unplace(id.index);
        forgetPairs(id.index);
    }
    // Must be set before place(), which files a disabled slot nowhere.
    s->desc.enabled = enabled;
    if (enabled) place(id.index);
    return true;
}

bool PhysicsWorld::setPose(ColliderId id, const Pose& pose) {
    Slot* s = live(id);
    if (!s) return false;
    if (samePose(s->desc.pose, pose)) return true;
    s->desc.pose = pose;
    s->shape = toWorld(s->desc.shape, pose);
    s->box = boundsOf(s->shape);
    // The moving list holds only indices, so a moving slot needs no refiling. Any other is marked
    // as moved, and place() then puts it in the moving list, or, if it is disabled, does so once
    // it is enabled.
    if (s->home != Home::Moving) {
        unplace(id.index);
        s->moved = true;
        place(id.index);
    }
    return true;
}

bool PhysicsWorld::setShape(ColliderId id, const Shape& shape) {
    Slot* s = live(id);
    if (!s) return false;
    if (s->desc.shape == shape) return true;
    // The grids keep their own copy of the box and file by its centre and width, so a grid member
    // has to be taken out and inserted again. Moving slots are read through slots_, and disabled
    // ones are in no grid.
    bool refile = s->home == Home::Solid || s->home == Home::Triggers;
    if (refile) unplace(id.index);
    s->desc.shape = shape;
    s->shape = toWorld(shape, s->desc.pose);
    s->box = boundsOf(s->shape);
    if (refile) place(id.index);
    return true;
}

bool PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
    Slot* s = live(id);
    if (!s) return false;
    if (s->desc.isTrigger == isTrigger) return true;
    // unplace() goes by the recorded home and place() by the flag, so the slot leaves the old grid
    // and enters the other. Its contacts stay until step() judges them again.
    unplace(id.index);
    s->desc.isTrigger = isTrigger;
    place(id.index);
    return true;
}

bool PhysicsWorld::setBody(ColliderId id, uint32_t bodyId) {
    Slot* s = live(id);
    if (!s) return false;
    if (s->desc.bodyId == bodyId) return true;
    unplace(id.index);
    s->desc.bodyId = bodyId;
    // Without this reset a collider that was posed earlier would stay in the moving list after
    // losing its body.
    s->moved = false;
    place(id.index);
    return true;
}

bool PhysicsWorld::setLayer(ColliderId id, int layer) {
    Slot* s = live(id);
    if (!s) return false;
    s->desc.layer = clampLayer(layer);
    return true;
}

bool PhysicsWorld::setUserData(ColliderId id, uint64_t userData) {
    Slot* s = live(id);
    if (!s) return false;
    s->desc.userData = userData;
    return true;
}

// Expects a slot with no home; placing one twice would leave a second entry behind.
void PhysicsWorld::place(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.desc.enabled) {
        s.home = Home::None;
    } else if (s.desc.bodyId != 0 || s.moved) {
        s.home = Home::Moving;
        s.movingAt = static_cast<uint32_t>(moving_.size());
        moving_.push_back(index);
    } else if (s.desc.isTrigger) {
        s.home = Home::Triggers;
        triggers_.insert(index, s.box);
    } else {
        s.home = Home::Solid;
        solid_.insert(index, s.box);
    }
}

void PhysicsWorld::unplace(uint32_t index) {
    Slot& s = slots_[index];
    switch (s.home) {
        case Home::None:
            break;
        case Home::Moving: {
            uint32_t last = moving_.back();
            // The last entry fills the gap, and its movingAt follows. Removing slot 4 from {4, 9,
            // 2} gives {2, 9}, with slot 2 now at 0. When the slot is itself the last, this writes
            // it onto itself before the pop.
            moving_[s.movingAt] = last;
            slots_[last].movingAt = s.movingAt;
            moving_.pop_back();
            break;
        }
        case Home::Solid:
            solid_.erase(index);
            break;
        case Home::Triggers:
            triggers_.erase(index);
            break;
    }
    s.home = Home::None;
}

void PhysicsWorld::forgetPairs(uint32_t index) {
    // erase_if keeps the order of the rest, which the merge in step() and the search in
    // inContact() depend on.
    std::erase_if(contacts_, [index](const ContactPair& p) {
        return p.a.index == index || p.b.index == index;
    });
}

void PhysicsWorld::step() {
    events_.clear();
    found_.clear();

    // Moving against moving: sweep along x.
    sweep_.clear();
    for (uint32_t m : moving_) sweep_.push_back({slots_[m].box.min.x, m});
    std::sort(sweep_.begin(), sweep_.end());
    for (size_t i = 0; i < sweep_.size(); ++i) {
        const Slot& a = slots_[sweep_[i].second];
        // Boxes are sorted by min.x, so the first one starting beyond a's max.x ends the scan: all
        // later ones start at least as far away. Each pair is visited once.
        for (size_t j = i + 1; j < sweep_.size() && sweep_[j].first <= a.box.max.x; ++j) {
            const Slot& b = slots_[sweep_[j].second];
            bool eligible = (a.desc.isTrigger || b.desc.isTrigger) &&
                            (a.desc.bodyId != 0 || b.desc.bodyId != 0) &&
                            a.desc.bodyId != b.desc.bodyId;
            if (eligible && touches(a.box, b.box) && overlaps(a.shape, b.shape)) {
                found_.push_back(pairKey(sweep_[i].second, sweep_[j].second));
            }
        }
    }

    // Moving against static: static colliders have no body, so only a moving collider with a
    // body pairs with them, and a non-trigger one only with static triggers.
    for (uint32_t m : moving_) {
        const Slot& a = slots_[m];
        if (a.desc.bodyId == 0) continue;
        auto test = [&](uint32_t t) {
            if (overlaps(a.shape, slots_[t].shape)) found_.push_back(pairKey(m, t));
        };
        triggers_.query(a.box, test);
        if (a.desc.isTrigger) solid_.query(a.box, test);
    }
    // The merge below needs ascending keys. They are also unique, as a slot has a single home and
    // so meets another by only one of the two routes.
    std::sort(found_.begin(), found_.end());

    next_.clear();
    enters_.clear();
    auto pairOf = [this](uint64_t k) {
        return ContactPair{idOf(static_cast<uint32_t>(k >> 32)), idOf(static_cast<uint32_t>(k))};
    };
    size_t i = 0, j = 0;
    // Walks both sorted lists: a key in both continues, one only in contacts_ is an exit, one only
    // in found_ an enter. With contacts (1,2), (3,4) and found (1,2), (2,5), the events are exit
    // (3,4), then enter (2,5).
    while (i < contacts_.size() || j < found_.size()) {
        // The maximum stands for a list that has run out. No real key equals it, because the lower
        // index of a pair is below the higher one.
        uint64_t old =
            i < contacts_.size() ? pairKey(contacts_[i]) : std::numeric_limits<uint64_t>::max();
        uint64_t now = j < found_.size() ? found_[j] : std::numeric_limits<uint64_t>::max();
        if (old == now) {
            next_.push_back(contacts_[i]);
            ++i, ++j;
        } else if (old < now) {
            events_.push_back({ContactEvent::Kind::Exit, contacts_[i].a, contacts_[i].b});
            ++i;
        } else {
            ContactPair p = pairOf(now);
            next_.push_back(p);
            enters_.push_back({ContactEvent::Kind::Enter, p.a, p.b});
            ++j;
        }
    }
    // Enters were held apart so that all exits come first.
    events_.insert(events_.end(), enters_.begin(), enters_.end());
    contacts_.swap(next_);
}

bool PhysicsWorld::inContact(ColliderId a, ColliderId b) const {
    if (!live(a) || !live(b)) return false;
    // Comparing indices is enough here: both ids are live, and pairs of removed colliders were
    // forgotten.
    uint64_t k = pairKey(a.index, b.index);
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), k,
                               [](const ContactPair& p, uint64_t key) { return pairKey(p) < key; });
    return it != contacts_.end() && pairKey(*it) == k;
}

bool PhysicsWorld::accepts(const Slot& s, uint32_t layerMask, bool includeTriggers) const {
    // Layers are clamped to 0..31 when stored, which keeps the shift defined. Layer 3 passes a
    // mask with bit value 8.
    return ((layerMask >> s.desc.layer) & 1u) != 0 && (includeTriggers || !s.desc.isTrigger);
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, bool includeTriggers) const {
    Vec3 dir = direction.normalized();
    // The negated comparison also rejects a NaN distance.
    if (dir == Vec3{} || !(maxDistance >= 0)) return std::nullopt;
    // Caps infinity, a valid argument, at the largest finite float.
    maxDistance = std::min(maxDistance, std::numeric_limits<float>::max());
    float best = std::numeric_limits<float>::infinity();
    uint32_t bestIndex = std::numeric_limits<uint32_t>::max();
    auto consider = [&](uint32_t index) {
        const Slot& s = slots_[index];
        if (!accepts(s, layerMask, includeTriggers)) return best;
        if (auto t = fw::raycast(s.shape, origin, dir, maxDistance)) {
            // The index breaks ties, so the result does not depend on visiting order, which
            // changes as unplace() reorders moving_.
            if (*t < best || (*t == best && index < bestIndex)) {
                best = *t;
                bestIndex = index;
            }
        }
        return best;
    };
    for (uint32_t m : moving_) consider(m);
    solid_.raycast(origin, dir, maxDistance, consider);
    if (includeTriggers) triggers_.raycast(origin, dir, maxDistance, consider);
    if (bestIndex == std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return RayHit{idOf(bestIndex), origin + dir * best, best, slots_[bestIndex].desc.userData};
}

std::vector<ColliderId> PhysicsWorld::overlap(const WorldShape& q, uint32_t layerMask,
                                              bool includeTriggers) const {
    Aabb qb = boundsOf(q);
    std::vector<ColliderId> out;
    auto test = [&](uint32_t index) {
        const Slot& s = slots_[index];
        if (accepts(s, layerMask, includeTriggers) && overlaps(q, s.shape)) {
            out.push_back(idOf(index));
        }
    };
    // The moving list has no spatial index, so the cheap box test comes before the exact one.
    for (uint32_t m : moving_) {
        if (touches(qb, slots_[m].box)) test(m);
    }
    solid_.query(qb, test);
    if (includeTriggers) triggers_.query(qb, test);
    // Moving slots and grid members arrive in no common order; sorting gives callers a stable one.
    std::sort(out.begin(), out.end(), [](ColliderId a, ColliderId b) { return a.index < b.index; });
    return out;
}

std::vector<ColliderId> PhysicsWorld::overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                    bool includeTriggers) const {
    return overlap(toWorld(Shape::sphere({}, radius), {center, {}, {1, 1, 1}}), layerMask,
                   includeTriggers);
}

std::vector<ColliderId> PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                                 uint32_t layerMask, bool includeTriggers) const {
    // Shape::box takes the full size and halves it, hence the doubling.
    return overlap(toWorld(Shape::box({}, halfExtents * 2.f), {center, rotation, {1, 1, 1}}),
                   layerMask, includeTriggers);
}

}  // namespace fw
