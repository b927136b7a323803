#pragma once
// The desktop window: an SDL window with an accelerated renderer (software when there is none)
// that shows the world after each frame's drawing step, feeds SDL's events into the engine's
// input, plays the world's sounds and holds the frame rate at 60 per second. The debug overlay
// (F3) shows frame time, the game's work, drawing time, objects, draw calls and the mediation
// trace's last records. Web addresses the game opens go to the desktop's browser; other links
// (the phone store's "market://" pages) are shown as opened for three seconds.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/debug_overlay.h"
#include "platform/window/input_bridge.h"
#include "platform/window/mixer_output.h"
#include "platform/window/scene_renderer.h"
#include "platform/window/sound_mirror.h"

namespace fw {
class World;
}

namespace fw::window {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    std::string title = "Fieldwork";
    std::string contentDir;  // Where clips are looked for (sounds/).
    bool sound = true;
    std::string soundLog;  // A file for the mixer's log of sounds (see MixerOutput); empty: none.
    bool overlay = false;  // The debug overlay is up from the start (F3 still toggles it).
};

class GameWindow {
  public:
    // Null, with `error`, when there is no display or SDL cannot make the window.
    static std::unique_ptr<GameWindow> open(const WindowSettings& settings, std::string& error);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // The world's drawing step: draw, present, take the events for the next frame, play the
    // sounds, and wait out the rest of the 1/60 s.
    void afterDraw(World& world);
    bool closed() const { return closed_; }  // The player closed the window.
    const char* rendererName() const { return rendererName_.c_str(); }

  private:
    GameWindow() = default;
    void pumpEvents(World& world);
    void syncSize(World& world);
    double seconds() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<MixerOutput> mixer_;
    SoundMirror sound_;
    InputBridge input_;
    OverlayFigures figures_;
    std::string rendererName_;
    bool closed_ = false;
    bool attached_ = false;  // The device's URL handler is set.
    // A store link no desktop program opens ("market://..."): shown as opened for a while.
    std::string toast_;
    double toastUntil_ = 0;
    double frameStart_ = 0;
    std::uint64_t counterStart_ = 0;
};

}  // namespace fw::window
