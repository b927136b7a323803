#pragma once
// Static utilities on scene objects, transforms and images.

#include <cstdint>
#include <string_view>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/ui/image.h"

class _ClassExtensions {
  public:
    static bool IsNull(const fw::GameObject* object);  // True when there is no object.
    static bool IsNull(const fw::Component* component);
    static bool CompareName(const fw::GameObject& object, std::string_view name);
    static void SetParent(fw::GameObject& object, fw::GameObject* parent);  // Null: the root.
    // Removes every direct child (a snapshot taken first; removal is deferred to frame end).
    static void DestroyChildren(fw::GameObject& parent);
    // Re-parents every direct child of `from` (a snapshot taken first) to `to`.
    static void MoveChildren(fw::GameObject& from, fw::GameObject& to);
    // Bit i set when `layer` (-1: the object's own) collides with layer i. The physics here
    // filters no layer pairs, so every layer collides with every other.
    static std::uint32_t GetLayerCollisionMask(const fw::GameObject& object, int layer = -1);
    // Position (0, 0, 0), local rotation identity, local scale (1, 1, 1).
    static void ResetTransform(fw::Transform& transform);
    static void SetPositionX(fw::Transform& transform, float x);  // World position.
    static void SetPositionY(fw::Transform& transform, float y);
    static void SetPositionZ(fw::Transform& transform, float z);
    // pointOnLine + d * dot(point - pointOnLine, d), d the direction (normalised unless told).
    static fw::Vec3 NearestPointOnLine(fw::Vec3 lineDirection, fw::Vec3 point, fw::Vec3 pointOnLine,
                                       bool isNormalized = false);
    static void SetTransparency(fw::Image& image, float alpha);  // Keeps the colour.
    static void My_Print(std::string_view message);              // Does nothing.
};
