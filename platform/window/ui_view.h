#pragma once
// The UI canvases in screen space: root canvases by sorting order, each hierarchy depth first
// in sibling order, so later siblings draw on top. Images and raw images (sprites and textures,
// or their colour), fills, texts (DejaVu), button looks (normal, highlighted, pressed,
// non-interactable tints over the button's graphic), sliders, canvas-group opacity and the
// animators' slides, fades and pulses (ui_motion.h). World-space canvases are not drawn.

#include <cstddef>

#include "platform/core/handle.h"
#include "platform/window/painter.h"
#include "platform/window/text_cache.h"
#include "platform/window/texture_cache.h"

namespace fw {
class World;
}

namespace fw::window {

// Where the pointer is for the button looks: the object under it and the one pressed on.
struct UiPointer {
    ObjectRef hovered;
    ObjectRef pressed;
};

struct UiDrawStats {
    std::size_t canvases = 0;
    std::size_t elements = 0;  // Graphics drawn.
    std::size_t texts = 0;
};

UiDrawStats drawUi(World& world, Painter& painter, TextCache& texts, TextureCache& textures,
                   const UiPointer& pointer = {});

}  // namespace fw::window
