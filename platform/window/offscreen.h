#pragma once
// Drawing without a display: SDL's software renderer on a memory surface. Screenshots and the
// window's tests and benchmark draw through this.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/image/texture.h"
#include "platform/window/scene_renderer.h"

namespace fw {
class World;
}

namespace fw::window {

class OffscreenTarget {
  public:
    // A `width` x `height` RGBA surface and its software renderer; valid() says whether SDL
    // made them. The world is drawn with `look`.
    OffscreenTarget(int width, int height, WorldLook look = WorldLook::Flat);
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    ~OffscreenTarget();

    bool valid() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // With `overlay`, the debug overlay's lines go on top.
    FrameStats draw(World& world, const UiPointer& pointer = {},
                    const std::vector<std::string>* overlay = nullptr);
    Texture pixels() const;  // What the surface shows now, RGBA8, top row first.
    SceneRenderer& scene() { return *scene_; }

  private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

// Draws the world at its device's screen size, shaded in 3D where a GL context can be had, and
// writes a PNG through the engine's encoder.
// False, with `error`, when the surface cannot be made or the file cannot be written.
// With `overlay`, the debug overlay's lines are drawn on top.
bool writeScreenshot(World& world, const std::string& path, std::string& error,
                     const std::vector<std::string>* overlay = nullptr);

}  // namespace fw::window
