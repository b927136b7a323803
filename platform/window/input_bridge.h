#pragma once
// SDL events into the engine: keys by the names fw::Input uses, the pointer with its origin at
// the bottom-left in render-target pixels, pointer buttons, the wheel, touches; left clicks on
// UI buttons as taps through the event system; the key shortcuts (shortcuts.h). Events go into
// the input queue between frames and take effect at the next frame's sample. While a dialog or
// a sandbox full-screen ad is up, the pointer, touches and Esc go to it instead of the game
// (overlay_answers.h).

#include <SDL.h>

#include <string>

#include "platform/base/math.h"
#include "platform/core/ui/pointer_tap.h"
#include "platform/window/overlay_answers.h"
#include "platform/window/ui_view.h"

namespace fw {
class World;
}

namespace fw::window {

// The engine's name for a key ("space", "left", "escape", "m", "f3", "left shift"); empty for
// keys without one.
std::string keyName(SDL_Keycode key);

// The engine's pointer button for an SDL mouse button: 0 left, 1 right, 2 middle, -1 others.
int pointerButton(Uint8 sdlButton);

// Window points to render-target pixels with the origin at the bottom-left.
Vec2 toPointer(float x, float y, Vec2 pixelsPerPoint, float targetHeight);

class InputBridge {
  public:
    // `pixelsPerPoint` is the render target's size over the window's (HiDPI screens differ).
    void setTarget(Vec2 pixelsPerPoint, Vec2 targetSize);

    // Handles one event; returns false for events it does not take (window events, quit).
    bool handle(World& world, const SDL_Event& event);

    // The object under the pointer now, for the button looks; call between frames.
    void refreshHover();
    const UiPointer& pointer() const { return pointer_; }

    bool overlayRequested() const { return overlay_; }  // F3 toggles it.
    void showOverlay(bool on) { overlay_ = on; }

  private:
    Vec2 scale_{1, 1};
    Vec2 target_{1280, 720};
    Vec2 position_{};
    UiPointer pointer_;
    PointerPress press_;
    bool overlay_ = false;
    OverlayAnswers answers_;
};

using fw::buttonAt;

}  // namespace fw::window
