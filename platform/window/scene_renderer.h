#pragma once
// One frame's picture of a world into an SDL renderer: the world from the gameplay camera, the
// UI canvases, the sandbox ads, and the debug overlay when asked. The same code serves the
// window's accelerated renderer and the software renderer of an offscreen surface. The caller
// presents (or reads back) the target afterwards.

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "platform/window/debug_overlay.h"
#include "platform/window/painter.h"
#include "platform/window/text_cache.h"
#include "platform/window/texture_cache.h"
#include "platform/window/ui_view.h"

namespace fw {
class World;
}

namespace fw::window {

struct FrameStats {
    int drawCalls = 0;           // Render calls of this frame.
    std::size_t renderers = 0;   // World renderers considered.
    std::size_t worldDrawn = 0;  // Of those, inside the view.
    std::size_t uiElements = 0;
    std::size_t texts = 0;
    int ads = 0;
};

class SceneRenderer {
  public:
    // `renderer` must outlive this.
    explicit SceneRenderer(SDL_Renderer* renderer);

    // Draws the world's current state onto the whole target. With `overlay`, its lines go on top.
    FrameStats draw(World& world, const UiPointer& pointer = {},
                    const std::vector<std::string>* overlay = nullptr);

    TextCache& texts() { return texts_; }
    bool hasFont() const { return texts_.hasFont(); }

  private:
    Painter painter_;
    TextCache texts_;
    TextureCache textures_;
};

}  // namespace fw::window
