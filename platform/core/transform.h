#pragma once
// Position, rotation and scale of an object relative to its parent, with world values derived.

#include <vector>

#include "platform/base/math.h"

namespace fw {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    void setLocalRotation(Quat q) { localRotation_ = q; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { localRotation_ = Quat::euler(e); }

    Vec3 position() const;    // World position.
    Quat rotation() const;    // World rotation.
    Vec3 lossyScale() const;  // World scale, ignoring rotation skew.
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 transformPoint(Vec3 local) const;         // Local to world.
    Vec3 inverseTransformPoint(Vec3 world) const;  // World to local.
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    void translate(Vec3 world) { setPosition(position() + world); }
    void rotate(Vec3 eulerLocal) { localRotation_ = localRotation_ * Quat::euler(eulerLocal); }
    void lookAt(Vec3 worldTarget, Vec3 worldUp = {0, 1, 0});

    Transform* parent() const;
    const std::vector<GameObject*>& children() const;
    std::size_t childCount() const { return children().size(); }
    Transform& child(std::size_t i) const;
    // Moves under a new parent (null: scene root); keeps the world pose when asked.
    void setParent(Transform* parent, bool worldPositionStays = true);
    bool isChildOf(const Transform& ancestor) const;  // Itself counts.
    int siblingIndex() const;

  private:
    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace fw
