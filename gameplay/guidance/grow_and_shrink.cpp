/*
 * Scales an object up and down with a routine that lives exactly as long as the component is
 * enabled. onEnable starts Pulse and onDisable stops it, with pulse_ holding the handle between
 * them. Pulse advances currentRatio by one moveTowards step per frame.
 */
#include "gameplay/guidance/grow_and_shrink.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(GrowAndShrink, "GrowAndShrink") {
    r.field("approachSpeed", &GrowAndShrink::approachSpeed);
    r.field("growthBound", &GrowAndShrink::growthBound);
    r.field("shrinkBound", &GrowAndShrink::shrinkBound);
    r.field("currentRatio", &GrowAndShrink::currentRatio);
    r.field("keepGoing", &GrowAndShrink::keepGoing);
    r.field("obj", &GrowAndShrink::obj);
    r.field("text", &GrowAndShrink::text);
    r.field("originalFontSize", &GrowAndShrink::originalFontSize);
    r.field("routine", &GrowAndShrink::routine);
    r.field("closeEnough", &GrowAndShrink::closeEnough);
    r.routine("Pulse", &GrowAndShrink::Pulse);
}

namespace {

float moveTowards(float current, float target, float maxDelta) {
    // Returns the target itself when it is within reach, so the ratio hits the bound exactly and
    // never swings past it.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

void GrowAndShrink::onCreate() {
    obj = gameObject().ref();
}

void GrowAndShrink::onEnable() {
    // An earlier pulse is stopped first, so two never write the same scale.
    if (pulse_) stopRoutine(pulse_);
    pulse_ = startRoutine(Pulse(), "Pulse");
    routine = pulse_.id;
}

void GrowAndShrink::onDisable() {
    // Routines outlive a disabled component; the pulse must not.
    if (pulse_) stopRoutine(pulse_);
    pulse_ = {};
    routine = 0;
}

fw::Routine GrowAndShrink::Pulse() {
    while (keepGoing) {
        bool moved = false;
        for (const float* bound : {&growthBound, &shrinkBound}) {
            // The exact comparison ends only because moveTowards returns the bound itself on its
            // last step.
            while (currentRatio != *bound) {
                moved = true;
                const auto dt = static_cast<float>(world().time().deltaTime);
                // The speed is per second: at 0.02, growing from 1 to 2 takes 50 seconds at any
                // frame rate.
                currentRatio = moveTowards(currentRatio, *bound, approachSpeed * dt);
                if (fw::GameObject* o = obj.get())
                    o->transform().setLocalScale(
                        fw::Vec3{currentRatio, currentRatio, currentRatio});
                co_await fw::wait::frame();
                // keepGoing may have changed during the wait, so it is tested before the next
                // step; the scale stays where it was.
                if (!keepGoing) co_return;
            }
        }
        // Bounds equal to the ratio: nothing to move, but the loop must still yield.
        if (!moved) co_await fw::wait::frame();
    }
}
