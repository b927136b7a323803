#pragma once
// One frame's picture of a world into an SDL renderer: the world from the gameplay camera, the
// UI canvases, the sandbox ads, and the debug overlay when asked. The same code serves the
// window's accelerated renderer and the software renderer of an offscreen surface. The caller
// presents (or reads back) the target afterwards.

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>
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

namespace world3d {
class ShadedWorld;
struct WorldLabel;
}  // namespace world3d

// How the world layer is drawn: flat shapes through the 2D renderer, or shaded in 3D on the GL
// context (falling back to flat, once and with a log line, where no context can be had).
enum class WorldLook { Flat, Shaded };

struct FrameStats {
    int drawCalls = 0;           // Render calls of this frame (2D and GL).
    int worldDrawCalls = 0;      // Of those, the 3D world's GL draws.
    std::size_t triangles = 0;   // Triangles the 3D world drew.
    std::size_t renderers = 0;   // World renderers considered.
    std::size_t worldDrawn = 0;  // Of those, inside the view.
    std::size_t uiElements = 0;
    std::size_t texts = 0;
    int ads = 0;
};

class SceneRenderer {
  public:
    // `renderer` must outlive this.
    explicit SceneRenderer(SDL_Renderer* renderer, WorldLook look = WorldLook::Flat);
    ~SceneRenderer();

    // Draws the world's current state onto the whole target. With `overlay`, its lines go on top.
    FrameStats draw(World& world, const UiPointer& pointer = {},
                    const std::vector<std::string>* overlay = nullptr);

    TextCache& texts() { return texts_; }
    bool hasFont() const { return texts_.hasFont(); }
    // "OpenGL ES ..." or "software": the path the world took (known after the first draw).
    const std::string& worldPath() const { return worldPath_; }
    world3d::ShadedWorld* shaded() { return shaded_.get(); }
    // Pipelined (the window): each frame shows the 3D world submitted the frame before, so the
    // rasteriser works while the game runs its next frame. Screenshots stay in step.
    // It also lowers the world's drawing resolution (down to 40 %) while the rasteriser makes
    // the frame wait, and raises it again when there is time to spare.
    void setPipelined(bool on) { pipelined_ = on; }
    float resolution() const { return resolution_; }

  private:
    bool drawShaded(World& world, FrameStats& stats);
    bool showWorldImage(int w, int h);
    void drawLabels(World& world, const std::vector<world3d::WorldLabel>& labels);

    Painter painter_;
    WorldLook look_;
    bool tried_ = false;
    std::string worldPath_;
    std::unique_ptr<world3d::ShadedWorld> shaded_;
    SDL_Texture* worldImage_ = nullptr;
    int imageW_ = 0, imageH_ = 0;
    bool pipelined_ = false;
    bool pending_ = false;  // A submitted world frame waits to be shown.
    int pendingW_ = 0, pendingH_ = 0;
    std::vector<world3d::WorldLabel> pendingLabels_;
    FrameStats pendingStats_;
    float resolution_ = 1;
    int easyFrames_ = 0;
    TextCache texts_;
    TextureCache textures_;
};

}  // namespace fw::window
