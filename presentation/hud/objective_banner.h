#pragma once
// A banner that hides itself: each time its object is shown it plays the button sound (when an
// audio manager is set) and, while timerDisable is set at that moment, hides its object again
// after timeDelay seconds of game time.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "presentation/audio/audio_manager.h"

class ObjectiveBanner : public fw::Component {
  public:
    float timeDelay = 3;  // Seconds on screen.
    bool timerDisable = true;
    fw::Ref<AudioManager> audio;

    void onEnable() override;

    fw::Routine HideAfterDelay();
};
