#pragma once
// The pulse of a HUD button: while enabled, currentRatio moves towards growthBound by at most
// approachSpeed x frame time per frame, then towards shrinkBound, and again, with obj's scale
// set to currentRatio on all axes. Each enabling restarts the pulse from the growing half
// (the ratio itself carries on); disabling, or keepGoing false, stops it.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/ui/text.h"

class GrowAndShrink : public fw::Component {
  public:
    float approachSpeed = 0.02f;
    float growthBound = 2.0f;
    float shrinkBound = 0.5f;
    float currentRatio = 1.0f;  // Own.
    bool keepGoing = true;      // Own.
    fw::ObjectRef obj;          // Own: this object.
    // Carried for the authored button; no behaviour reads them.
    fw::Ref<fw::Text> text;
    std::int32_t originalFontSize = 0;
    std::uint64_t routine = 0;  // Own: id of the running pulse, 0 when none.
    float closeEnough = 0.05f;

    void onCreate() override;
    void onEnable() override;   // Starts the pulse.
    void onDisable() override;  // Stops it.

    fw::Routine Pulse();

  private:
    fw::RoutineHandle pulse_;
};
