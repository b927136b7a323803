/*
 * Freezes a camera's pose, viewport and half extents into a snapshot once, then carries world
 * points through camera space to top-left pixels with it; a camera that moves or a target that is
 * resized needs a new snapshot.
 */
#include "platform/window/view_projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/transform.h"

namespace fw::window {

ViewProjection ViewProjection::of(const Camera& camera, float width, float height) {
    ViewProjection v;
    const Transform& t = camera.transform();
    v.eye_ = t.position();
    Quat rotation = t.rotation();
    v.inverse_ = rotation.inverse();
    v.forward_ = rotation * Vec3{0, 0, 1};
    v.ortho_ = camera.orthographic;
    // The orthographic limit is so far back that points behind the camera still project. The
    // perspective floor keeps project from dividing by a zero depth.
    v.near_ = camera.orthographic ? -1e30f : std::max(camera.nearClipPlane, 1e-4f);
    v.vx_ = camera.rect.x * width;
    v.vy_ = camera.rect.y * height;
    v.vw_ = camera.rect.width * width;
    v.vh_ = camera.rect.height * height;
    v.targetHeight_ = height;
    float aspect = v.vw_ > 0 && v.vh_ > 0 ? v.vw_ / v.vh_ : 1;
    v.halfH_ = camera.orthographic
                   ? camera.orthographicSize
                   : std::tan(camera.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180);
    v.halfW_ = v.halfH_ * aspect;
    return v;
}

Vec3 ViewProjection::toView(Vec3 world) const {
    return inverse_ * (world - eye_);
}

std::optional<ProjectedPoint> ViewProjection::project(Vec3 world) const {
    Vec3 l = toView(world);
    if (l.z < near_) return std::nullopt;
    float sx = halfW_, sy = halfH_;
    if (!ortho_) {
        sx *= l.z;
        sy *= l.z;
    }
    float vx = l.x / sx * 0.5f + 0.5f;
    float vy = l.y / sy * 0.5f + 0.5f;
    float px = vx_ + vx * vw_;
    float py = vy_ + vy * vh_;
    // The viewport counts up from the bottom, so y flips here: on a target 1080 high, py 1000
    // becomes 80.
    return ProjectedPoint{px, targetHeight_ - py, l.z};
}

float ViewProjection::pixelsPerUnit(float depth) const {
    float half = ortho_ ? halfH_ : halfH_ * std::max(depth, 1e-4f);
    return vh_ * 0.5f / half;
}

}  // namespace fw::window
