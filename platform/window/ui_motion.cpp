/*
 * Derives opacity, slide and scale from an animator state's name and time. The string version cuts
 * the name to its last segment, brings the time into one pass and picks one motion; the animator
 * version does this for each named layer and merges the results.
 */
#include "platform/window/ui_motion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/anim/animator.h"

namespace fw::window {

namespace {

std::string lowerLastSegment(std::string_view state) {
    if (auto dot = state.rfind('.'); dot != std::string_view::npos) state.remove_prefix(dot + 1);
    std::string s(state);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool has(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

float easeOut(float t) {
    return 1 - (1 - t) * (1 - t);
}

}  // namespace

UiMotion motionOf(std::string_view state, float normalizedTime, bool loop) {
    std::string s = lowerLastSegment(state);
    float t = normalizedTime;
    if (loop) {
        t = t - std::floor(t);
    } else {
        t = std::clamp(t, 0.0f, 1.0f);
    }
    UiMotion m;
    // The first match wins, so the longer fade names must come before plain "fade", which they
    // also contain.
    if (has(s, "fadein") || has(s, "fade_in") || has(s, "show")) {
        m.alpha = t;
    } else if (has(s, "fadeout") || has(s, "fade_out") || has(s, "hide")) {
        m.alpha = 1 - t;
    } else if (has(s, "fade") || has(s, "blink")) {
        m.alpha = std::sin(std::numbers::pi_v<float> * t);
    } else if (has(s, "slideout") || has(s, "close") || s == "out") {
        // Runs the slide-in curve backwards: t = 0 gives 0, t = 0.5 gives 0.25 and t = 1 gives 1,
        // so the element leaves slowly and speeds up.
        m.slide = 1 - easeOut(1 - t);
    } else if (has(s, "slidein") || has(s, "animate") || has(s, "open") || s == "in") {
        m.slide = 1 - easeOut(t);
    } else if (has(s, "pulse") || has(s, "grow") || has(s, "shrink") || has(s, "scale") ||
               has(s, "breath")) {
        m.scale = 1 + 0.08f * std::sin(2 * std::numbers::pi_v<float> * t);
    }
    return m;
}

UiMotion motionOf(Animator& animator) {
    UiMotion total;
    int layers = animator.layerCount();
    for (int i = 0; i < layers; ++i) {
        AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(i);
        if (info.name.empty()) continue;
        UiMotion m = motionOf(info.name, info.normalizedTime, info.loop);
        total.alpha *= m.alpha;
        // Opacity and scale multiply across layers, while the largest slide wins, so two sliding
        // layers can't push past fully off screen.
        total.slide = std::max(total.slide, m.slide);
        total.scale *= m.scale;
    }
    return total;
}

}  // namespace fw::window
