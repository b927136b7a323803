#pragma once
// Names drawn over the world (the implements' labels) give way to the screen's UI: a label
// whose plate would run under a HUD element a person reads (a hint banner, a counter, a button)
// is left out for that frame rather than drawn half hidden behind it.

#include <vector>

#include "platform/core/ui/rect.h"

namespace fw {
class World;
}

namespace fw::window {

// Screen rectangles (pixels, origin top-left) of what the screen-space UI visibly draws: texts
// and pictures that are not see-through, except panels that cover most of the screen (a dim, a
// fade), which lie over the whole world anyway. `width` x `height` is the target's size.
std::vector<Rect> uiCovers(World& world, int width, int height);

// Whether `plate` (pixels, origin top-left) meets none of `covers`.
bool clearOf(const Rect& plate, const std::vector<Rect>& covers);

}  // namespace fw::window
