#pragma once
// Answers a house-ad scene in runs where nobody can: after `afterRealSeconds` of real time it
// taps the scene's close button, as a player would. 0 (the default: the game on a device and in
// the window) waits for the player. The headless runner sets it, as the sandbox ad networks
// answer their own full-screen ads after a show time, so unattended runs carry on.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/ui/button.h"

class HouseAdUnattendedClose : public fw::Component {
  public:
    static inline double afterRealSeconds = 0;

    fw::Ref<fw::Button> closeButton;

    void onStart() override;  // Starts the wait when there is a time.
    fw::Routine CloseLater();
};
