/*
 * Derives world position, rotation and scale by walking up the parent links on each call; only
 * local values are stored. World setters convert through the current parent, so in reparenting the
 * order of reading the pose, relinking and writing it back matters. The hierarchy lives in the
 * game objects and scenes, and this code edits their child and root lists directly.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace fw {

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? scale(p->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotate, then move: inverseTransformPoint undoes these in reverse order.
    return position() + rotation() * scale(local, lossyScale());
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 v = rotation().inverse() * (world - position());
    // A zero scale axis cannot be inverted, so it yields 0. Unrotated at x = 10 with scale 2,
    // world x = 14 gives (14 - 10) / 2 = 2.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

void Transform::setRotation(Quat world) {
    Transform* p = parent();
    // Multiplying by the parent's inverse on the left cancels the parent factor that rotation()
    // puts there.
    localRotation_ = p ? p->rotation().inverse() * world : world;
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 f = target - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (f.length() == 0) return;
    setRotation(Quat::lookRotation(f, worldUp));
}

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

const std::vector<GameObject*>& Transform::children() const {
    return owner_.children_;
}

Transform& Transform::child(std::size_t i) const {
    return owner_.children_.at(i)->transform_;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const GameObject* o = &owner_; o; o = o->parent_)
        if (o == &ancestor.owner_) return true;
    return false;
}

int Transform::siblingIndex() const {
    const auto& list = owner_.parent_
                           ? owner_.parent_->children_
                           : (owner_.scene_ ? owner_.scene_->roots_ : std::vector<GameObject*>{});
    auto it = std::find(list.begin(), list.end(), &owner_);
    // An object found in no list, such as a detached root, reports 0.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    GameObject& o = owner_;
    if (parent && parent->isChildOf(*this)) return;  // Would make a cycle.
    if (o.parent_ == (parent ? &parent->owner_ : nullptr)) return;
    // Read before relinking, because these values depend on the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (o.parent_)
        std::erase(o.parent_->children_, &o);
    else if (o.scene_)
        std::erase(o.scene_->roots_, &o);
    o.parent_ = parent ? &parent->owner_ : nullptr;
    if (o.parent_) {
        o.parent_->children_.push_back(&o);
        // Joining a parent in another scene takes the object into that scene.
        if (o.scene_ != o.parent_->scene_) o.world().placeInScene(o, *o.parent_->scene_);
    } else if (o.scene_) {
        o.scene_->roots_.push_back(&o);
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scale of 2 becomes local 3; under a zero parent axis the
        // world value is kept as the local one.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    o.world().onActiveChanged(o);
}

}  // namespace fw
