#pragma once
// UI layout as the window draws it: a RectTransform's rectangle inside its parent's, and the
// map from a canvas's units to screen pixels that carries the scale of each element (about its
// pivot) down to its children. Without scales this gives RectTransform::rect().

#include "platform/core/ui/rect.h"

namespace fw {
class RectTransform;
}

namespace fw::window {

// x' = sx * x + tx, y' = sy * y + ty.
struct Affine2 {
    float sx = 1, sy = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {sx * p.x + tx, sy * p.y + ty}; }
    Rect apply(const Rect& r) const;
    // This map after scaling by (kx, ky) about `pivot` (given in this map's input space).
    Affine2 scaledAbout(Vec2 pivot, float kx, float ky) const;
    Affine2 translated(float dx, float dy) const { return {sx, sy, tx + dx, ty + dy}; }
};

// The element's rectangle inside `parent`, both in the same (unscaled) canvas units.
Rect layoutIn(const RectTransform& rt, const Rect& parent);

// The rectangle in screen pixels, bottom-left origin, mapped to SDL's top-left pixels.
Rect toTopLeft(const Rect& screen, float targetHeight);

}  // namespace fw::window
