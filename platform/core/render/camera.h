#pragma once
// A camera: projection settings and the conversions between world, viewport and screen points.
// It looks along its transform's forward axis (+z), up along its up axis; scale is ignored.
// Screen points are pixels from the bottom-left of the screen (size from the device profile);
// viewport points are fractions of the camera's own rectangle; z is the distance in front of
// the camera along its forward axis, in world units.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ui/rect.h"

namespace fw {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
std::span<const char* const> fwEnumNames(CameraClearFlags);

class Camera : public Component {
  public:
    float fieldOfView = 60;  // Vertical, degrees.
    bool orthographic = false;
    float orthographicSize = 5;  // Half the view height, world units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // Cameras draw in increasing depth.
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    std::int64_t cullingMask = -1;  // Layer bits; -1 everything.
    Rect rect{0, 0, 1, 1};          // Viewport rectangle on the screen, normalised.

    // The first live camera whose object is tagged "MainCamera"; re-found when the cached one
    // is gone, untagged or no longer live. Null when there is none.
    static Camera* main();

    Rect pixelRect() const;  // The viewport rectangle in screen pixels.
    float aspect() const;    // Width / height of pixelRect (1 for an empty one).

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
};

}  // namespace fw
