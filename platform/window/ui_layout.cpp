/*
 * Carries rectangles between a parent, its children and the screen with per-axis scale and offset,
 * without rotation.
 */
#include "platform/window/ui_layout.h"

#include <algorithm>

#include "platform/core/ui/rect_transform.h"

namespace fw::window {

Rect Affine2::apply(const Rect& r) const {
    Vec2 a = apply(r.min()), b = apply(r.max());
    // A negative scale swaps the corners, so they are sorted again to keep width and height from
    // going negative.
    return Rect::minMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                        {std::max(a.x, b.x), std::max(a.y, b.y)});
}

Affine2 Affine2::scaledAbout(Vec2 pivot, float kx, float ky) const {
    // x -> sx * (pivot + k * (x - pivot)) + tx
    return {sx * kx, sy * ky, sx * pivot.x * (1 - kx) + tx, sy * pivot.y * (1 - ky) + ty};
}

Rect layoutIn(const RectTransform& rt, const Rect& p) {
    return rt.rectIn(p);
}

Rect toTopLeft(const Rect& r, float targetHeight) {
    return {r.x, targetHeight - (r.y + r.height), r.width, r.height};
}

}  // namespace fw::window
