#pragma once
// Removes its own object deadTime seconds (game time) after it is created.

#include "platform/core/component.h"

class FTBL_DeadTime : public fw::Component {
  public:
    float deadTime = 0;

    void onCreate() override;
};
