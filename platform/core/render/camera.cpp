/*
 * Finds the main camera and converts points between world, viewport and screen space. Viewport
 * coordinates run from 0 to 1 across the camera's rectangle, and screen coordinates are pixels; z
 * stays the distance along the camera's local z axis throughout. The world-to-screen conversions
 * go through viewport space, so both directions share the same projection and pixel rectangle.
 */
#include "platform/core/render/camera.h"

#include <array>
#include <cmath>
#include <numbers>

#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw {

std::span<const char* const> fwEnumNames(CameraClearFlags) {
    static constexpr std::array<const char*, 4> names{"Skybox", "SolidColor", "Depth", "Nothing"};
    return names;
}

FW_REGISTER(Camera, "Camera") {
    r.field("fieldOfView", &Camera::fieldOfView);
    r.field("orthographic", &Camera::orthographic);
    r.field("orthographicSize", &Camera::orthographicSize);
    r.field("nearClipPlane", &Camera::nearClipPlane);
    r.field("farClipPlane", &Camera::farClipPlane);
    r.field("depth", &Camera::depth);
    r.field("clearFlags", &Camera::clearFlags);
    r.field("backgroundColor", &Camera::backgroundColor);
    r.field("cullingMask", &Camera::cullingMask);
    r.field("rect", &Camera::rect);
}

namespace {

// Validated on every read: a handle from an earlier world may name another component now.
struct MainCache {
    const World* world = nullptr;
    SlotId id;
};

bool isMain(const Component* c) {
    // The type is checked at run time because a reused id may lead to a component that is no
    // camera.
    return c && c->isLive() && dynamic_cast<const Camera*>(c) &&
           c->gameObject().compareTag("MainCamera");
}

constexpr float kMinDepth = 1e-6f;

}  // namespace

Camera* Camera::main() {
    static MainCache cache;
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    // The cached camera is kept while it still qualifies, even if another tagged camera appears.
    if (cache.world == w)
        if (Component* c = w->componentAt(cache.id); isMain(c)) return static_cast<Camera*>(c);
    // Clears the old id before searching. If no camera qualifies, the id stays empty and the next
    // call searches again.
    cache = {w, {}};
    for (Component* c : w->componentsOfType(Registry::get().of<Camera>()))
        if (isMain(c)) {
            cache.id = c->id();
            return static_cast<Camera*>(c);
        }
    return nullptr;
}

Rect Camera::pixelRect() const {
    Device& d = world().device();
    auto w = static_cast<float>(d.screenWidth()), h = static_cast<float>(d.screenHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// An empty rectangle gives 1, which avoids a division by zero.
float Camera::aspect() const {
    Rect p = pixelRect();
    return p.width > 0 && p.height > 0 ? p.width / p.height : 1;
}

// With a 90 degree field of view and aspect 1, local point (1, 0, 2) has half extents of 2, so x
// is 0.5 + 0.5 * 1 / 2 = 0.75 and y is 0.5.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    Vec3 local = t.rotation().inverse() * (world - t.position());
    float halfH = orthographic ? orthographicSize
                               : std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180);
    float halfW = halfH * aspect();
    if (!orthographic) {
        // Keeps the divisor off zero without changing its sign. Behind the camera the half extents
        // turn negative and x and y come out mirrored, so callers must check the returned z, which
        // is not clamped.
        float z = std::fabs(local.z) < kMinDepth ? std::copysign(kMinDepth, local.z) : local.z;
        halfH *= z;
        halfW *= z;
    }
    // An orthographic size of 0 would divide by zero; the centre is returned instead.
    if (halfH == 0 || halfW == 0) return {0.5f, 0.5f, local.z};
    return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

// Reverses the example above: (0.75, 0.5, 2) gives local x = 0.25 * 2 * 2 = 1. In perspective, z =
// 0 yields the camera's own position for any x and y.
Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    float halfH = orthographic
                      ? orthographicSize
                      : v.z * std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180);
    float halfW = halfH * aspect();
    Vec3 local{(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect p = pixelRect();
    return {p.width != 0 ? (s.x - p.x) / p.width : 0, p.height != 0 ? (s.y - p.y) / p.height : 0,
            s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace fw
