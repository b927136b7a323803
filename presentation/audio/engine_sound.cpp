/*
 * Sets the pitch and volume of a vehicle's audio source from its speed on each update.
 */
#include "presentation/audio/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(EngineSound, "EngineSound") {
    r.field("idlePitch", &EngineSound::idlePitch);
    r.field("topPitch", &EngineSound::topPitch);
    r.field("idleVolume", &EngineSound::idleVolume);
    r.field("topVolume", &EngineSound::topVolume);
    r.field("source", &EngineSound::source);
    r.field("controller", &EngineSound::controller);
}

void EngineSound::onStart() {
    if (!source) source = getComponent<fw::AudioSource>();
    if (!controller) controller = getComponent<fw::VehicleController>();
}

void EngineSound::onUpdate() {
    fw::AudioSource* s = source.get();
    if (!s) return;
    const fw::VehicleController* car = controller.get();
    const bool running = car && car->canControl && world().time().timeScale > 0;
    // The absolute speed makes reversing count too, and a top speed of 0 gives load 0 instead of a
    // division by zero. Speed -10 with maxSpeed 40 gives 0.25, so the default pitch is 0.7 + 0.9 *
    // 0.25 = 0.925.
    const float load = car && car->maxSpeed > 0
                           ? std::clamp(std::fabs(car->speed()) / car->maxSpeed, 0.0f, 1.0f)
                           : 0.0f;
    s->pitch = idlePitch + (topPitch - idlePitch) * load;
    s->volume = running ? idleVolume + (topVolume - idleVolume) * load : 0.0f;
    // When not running, the source is only turned down, not stopped.
    if (running && !s->isPlaying() && !s->clip.empty()) s->Play();
}
