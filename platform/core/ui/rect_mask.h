#pragma once
// Clips its object's children to its rectangle: the window draws nothing of them outside it and
// pointer hits outside it pass them by.

#include "platform/core/component.h"
#include "platform/core/ui/rect.h"

namespace fw {

class RectMask2D : public Component {};

// The part of the screen (pixels, bottom-left origin) where `object` may show: the screen cut
// by the live masks above it (its own mask clips only its children). Empty when nothing shows.
Rect visibleArea(const GameObject& object);
// The overlap of two rectangles; zero size when they do not meet.
Rect intersect(const Rect& a, const Rect& b);

}  // namespace fw
