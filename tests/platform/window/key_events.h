#pragma once
// Key presses as SDL delivers them, for the window's input tests.

#include <SDL.h>

#include "platform/core/world.h"
#include "platform/window/input_bridge.h"

namespace fw::window {

inline SDL_Event keyEvent(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

// A key pressed and released through the bridge.
inline void tapKey(InputBridge& bridge, World& world, SDL_Keycode key) {
    bridge.handle(world, keyEvent(key, true));
    bridge.handle(world, keyEvent(key, false));
}

}  // namespace fw::window
