#pragma once
// The layout pass: the rectangle of a RectTransform inside its parent's, and the minimum,
// preferred and flexible sizes that groups and fitters read. Headless (RectTransform::rect())
// and the window compute rectangles through here.

#include "platform/core/ui/rect.h"

namespace fw {

class GameObject;
class RectTransform;

struct LayoutSizes {
    Vec2 min{};
    Vec2 preferred{};
    Vec2 flexible{};  // 0: takes no spare room.
};

// `width` is the width the element gets when known (text heights depend on it), else < 0.
// Sizes of an element: its LayoutElement's overrides, else its layout group's, else its text's
// (preferred width unwrapped, height wrapped at `width`), else its authored size.
LayoutSizes layoutSizes(const RectTransform& rt, float width);

// The rectangle of `rt` inside `parent` (canvas units): placed by its parent's layout group
// when that lays it out, else by its anchors (preset and margins, or raw), with the sizes of a
// content-size fitter.
Rect layoutRect(const RectTransform& rt, const Rect& parent);

// Screen pixels per canvas unit for `object` (its root canvas's scale factor, else 1).
float canvasScaleOf(const GameObject& object);

}  // namespace fw
