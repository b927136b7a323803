#pragma once
// The gameplay camera's projection as the window uses it: world points to pixels of the render
// target (SDL's top-left origin), with the same perspective and orthographic math as
// fw::Camera, set up once per frame instead of per point.

#include <optional>

#include "platform/base/math.h"
#include "platform/core/render/camera.h"

namespace fw::window {

struct ProjectedPoint {
    float x = 0, y = 0;  // Target pixels, origin top-left.
    float depth = 0;     // Distance in front of the camera along its forward axis.
};

class ViewProjection {
  public:
    // The camera's view onto a target of `width` x `height` pixels (its viewport rectangle
    // scaled to the target).
    static ViewProjection of(const Camera& camera, float width, float height);

    // Null for points closer than the near plane (behind the camera included).
    std::optional<ProjectedPoint> project(Vec3 world) const;
    Vec3 toView(Vec3 world) const;  // Camera space: +z forward.
    Vec3 eye() const { return eye_; }
    Vec3 forward() const { return forward_; }
    bool orthographic() const { return ortho_; }
    // Pixels per world unit at view depth `depth` (orthographic: the same at every depth).
    float pixelsPerUnit(float depth) const;

  private:
    Vec3 eye_;
    Vec3 forward_;
    Quat inverse_;
    bool ortho_ = false;
    float halfH_ = 1, halfW_ = 1;  // Half extents at depth 1 (perspective) or absolute.
    float near_ = 0.3f;
    float vx_ = 0, vy_ = 0, vw_ = 1, vh_ = 1;  // Viewport in target pixels, bottom-left origin.
    float targetHeight_ = 1;
};

}  // namespace fw::window
