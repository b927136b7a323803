/*
 * Wraps common scene-graph and vector chores as stateless static functions and exposes most of
 * them by name. The registered lambdas resolve object references first and skip the call, or
 * return false or 0, when a required object is absent, so the functions behind them can take plain
 * references. The two operations on children walk a copied list, which keeps the loop independent
 * of the changes it makes.
 */
#include "presentation/effects/class_extensions.h"

#include <vector>

#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(_ClassExtensions, "_ClassExtensions") {
    // Null is the very case asked about, so the pointer goes through unchecked. Its type selects
    // the GameObject overload.
    r.staticOp(
        "IsNull", +[](fw::ObjectRef o) { return _ClassExtensions::IsNull(o.get()); });
    r.staticOp(
        "CompareName", +[](fw::ObjectRef o, std::string name) {
            return o.get() && _ClassExtensions::CompareName(*o.get(), name);
        });
    // Only the child has to exist. An empty parent reference is passed on as null, which moves the
    // object to the root.
    r.staticOp(
        "SetParent", +[](fw::ObjectRef o, fw::ObjectRef parent) {
            if (o.get()) _ClassExtensions::SetParent(*o.get(), parent.get());
        });
    r.staticOp(
        "DestroyChildren", +[](fw::ObjectRef o) {
            if (o.get()) _ClassExtensions::DestroyChildren(*o.get());
        });
    r.staticOp(
        "MoveChildren", +[](fw::ObjectRef from, fw::ObjectRef to) {
            if (from.get() && to.get()) _ClassExtensions::MoveChildren(*from.get(), *to.get());
        });
    // The unsigned mask is widened to 64 bits, so a full mask arrives as 4294967295 and not as -1.
    r.staticOp(
        "GetLayerCollisionMask", +[](fw::ObjectRef o, int layer) {
            return o.get() ? static_cast<std::int64_t>(
                                 _ClassExtensions::GetLayerCollisionMask(*o.get(), layer))
                           : std::int64_t{0};
        });
    r.staticOp(
        "ResetTransform", +[](fw::ObjectRef o) {
            if (o.get()) _ClassExtensions::ResetTransform(o->transform());
        });
    r.staticOp(
        "SetPositionX", +[](fw::ObjectRef o, float v) {
            if (o.get()) _ClassExtensions::SetPositionX(o->transform(), v);
        });
    r.staticOp(
        "SetPositionY", +[](fw::ObjectRef o, float v) {
            if (o.get()) _ClassExtensions::SetPositionY(o->transform(), v);
        });
    r.staticOp(
        "SetPositionZ", +[](fw::ObjectRef o, float v) {
            if (o.get()) _ClassExtensions::SetPositionZ(o->transform(), v);
        });
    r.staticOp(
        "NearestPointOnLine", +[](fw::Vec3 d, fw::Vec3 p, fw::Vec3 on, bool normalized) {
            return _ClassExtensions::NearestPointOnLine(d, p, on, normalized);
        });
    r.staticOp(
        "My_Print", +[](std::string message) { _ClassExtensions::My_Print(message); });
}

bool _ClassExtensions::IsNull(const fw::GameObject* object) {
    return object == nullptr;
}

bool _ClassExtensions::IsNull(const fw::Component* component) {
    return component == nullptr;
}

bool _ClassExtensions::CompareName(const fw::GameObject& object, std::string_view name) {
    return object.name() == name;
}

void _ClassExtensions::SetParent(fw::GameObject& object, fw::GameObject* parent) {
    // The null test comes first because taking the transform of a null parent would dereference
    // it.
    object.transform().setParent(parent ? &parent->transform() : nullptr);
}

void _ClassExtensions::DestroyChildren(fw::GameObject& parent) {
    const std::vector<fw::GameObject*> children = parent.transform().children();
    for (fw::GameObject* child : children) parent.world().destroy(*child);
}

void _ClassExtensions::MoveChildren(fw::GameObject& from, fw::GameObject& to) {
    const std::vector<fw::GameObject*> children = from.transform().children();
    for (fw::GameObject* child : children) child->transform().setParent(&to.transform());
}

std::uint32_t _ClassExtensions::GetLayerCollisionMask(const fw::GameObject& object, int layer) {
    // The object's own layer replaces -1 before the range test, so it is checked like a passed
    // one. Layer 5 gives all 32 bits set, while layer 32 gives 0.
    if (layer == -1) layer = object.layer();
    if (layer < 0 || layer > 31) return 0;
    return 0xFFFFFFFFu;
}

// Position is reset in world space but rotation and scale in local space. Under an unrotated,
// unscaled parent at (5, 0, 0) the object ends up with the local position (-5, 0, 0).
void _ClassExtensions::ResetTransform(fw::Transform& transform) {
    transform.setPosition({0, 0, 0});
    transform.setLocalRotation(fw::Quat{});
    transform.setLocalScale({1, 1, 1});
}

// Reads the whole world position, replaces one axis and writes it back, so the other two axes keep
// their values. The Y and Z versions work the same way.
void _ClassExtensions::SetPositionX(fw::Transform& transform, float x) {
    fw::Vec3 p = transform.position();
    p.x = x;
    transform.setPosition(p);
}

void _ClassExtensions::SetPositionY(fw::Transform& transform, float y) {
    fw::Vec3 p = transform.position();
    p.y = y;
    transform.setPosition(p);
}

void _ClassExtensions::SetPositionZ(fw::Transform& transform, float z) {
    fw::Vec3 p = transform.position();
    p.z = z;
    transform.setPosition(p);
}

fw::Vec3 _ClassExtensions::NearestPointOnLine(fw::Vec3 lineDirection, fw::Vec3 point,
                                              fw::Vec3 pointOnLine, bool isNormalized) {
    // The projection needs a unit direction, so a caller passing true must supply one. For
    // direction (2, 0, 0), point (3, 4, 0) and a line through the origin, the direction becomes
    // (1, 0, 0), the dot product is 3 and the result is (3, 0, 0). Without this step it would be
    // (12, 0, 0).
    if (!isNormalized) lineDirection = lineDirection.normalized();
    return pointOnLine + lineDirection * fw::dot(point - pointOnLine, lineDirection);
}

void _ClassExtensions::SetTransparency(fw::Image& image, float alpha) {
    image.color.a = alpha;
}

void _ClassExtensions::My_Print(std::string_view /*message*/) {}
