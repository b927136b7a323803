#pragma once
// What an animator does to the UI element it sits on, read from its current state: scenes
// author states by name and length only, so the window gives the usual names their usual
// motion. The state's last name segment decides, case-insensitively:
//   contains "fadein" / "fade_in" / "show"         alpha rises 0 -> 1 over the first pass
//   contains "fadeout" / "fade_out" / "hide"       alpha falls 1 -> 0
//   contains "fade" or "blink" (otherwise)         alpha 0 -> 1 -> 0 each pass
//   contains "slidein" / "animate" / "open", or is "in"    slides in from the nearer edge
//   contains "slideout" / "close", or is "out"             slides out to the nearer edge
//   contains "pulse" / "grow" / "shrink" / "scale" / "breath"   scale 1 +- 8 % each pass
// Other states (idle, default) leave the element as laid out.

#include <string_view>

namespace fw {
class Animator;
}

namespace fw::window {

struct UiMotion {
    float alpha = 1;  // Multiplies the element's opacity.
    float slide = 0;  // 0 in place, 1 fully off screen towards the nearer edge.
    float scale = 1;  // About the element's pivot.
    bool operator==(const UiMotion&) const = default;
};

// The motion of a state called `state` at `normalizedTime` (passes so far; a looping state
// repeats, a one-pass state holds its end after time 1).
UiMotion motionOf(std::string_view state, float normalizedTime, bool loop);

// The combined motion of every layer of a live animator.
UiMotion motionOf(Animator& animator);

}  // namespace fw::window
