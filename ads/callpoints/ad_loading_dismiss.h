#pragma once
// The "AdLoading" template's timing: each time the overlay appears it calls LoadIT of the
// overlay's AdLoadWarning as soon as AdCallingHelper has asked the controller for the
// interstitial, and at the latest `longestShowSeconds` of real time after it appeared, so no
// path (a delay that is not a number, a missing helper or controller, a long delay) leaves the
// player behind the overlay. Real time: the overlay also goes away while the game is paused.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/routine.h"

class AdLoadingDismiss : public fw::Component {
  public:
    double longestShowSeconds = 3.0;  // Real seconds the overlay stays up at most.
    bool hideWhenAsked = true;        // Hide as soon as the controller has been asked.

    void onEnable() override;

  private:
    fw::Routine WatchOverlay();
};
