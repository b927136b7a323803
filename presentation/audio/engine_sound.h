#pragma once
// A vehicle's engine: the audio source on its object hums while the player drives it, higher
// and louder with speed (pitch and volume go linearly from idle to top between standing and
// the vehicle's top speed). Silent while another vehicle is driven and while the game's clock
// stands (time scale 0: a panel is up).

#include "platform/core/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/vehicle/vehicle_controller.h"

class EngineSound : public fw::Component {
  public:
    float idlePitch = 0.7f;
    float topPitch = 1.6f;
    float idleVolume = 0.2f;
    float topVolume = 0.45f;
    fw::Ref<fw::AudioSource> source;            // Own: found on this object at start.
    fw::Ref<fw::VehicleController> controller;  // Own: found on this object at start.

    void onStart() override;
    void onUpdate() override;
};
