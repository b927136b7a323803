#pragma once
// The rate panel's two buttons. Hiding the panel is left to the buttons' bindings.

#include "platform/core/component.h"

class RateMe : public fw::Component {
  public:
    // Sends "RateUs MainMenu", opens the daily reward when offered, then the game's store page.
    void RateNow();
    void RateLater();  // Opens the daily reward when offered.
};
