#pragma once
// An on-screen button of the vehicle kit ("Mount", "Brake") as a virtual input button: bind a
// UI Button's click to Press for a tap, or the pointer's down and up to Hold and Release for a
// pedal. Game code reads it through Input::getButton / getButtonDown("NAME").

#include <string>

#include "platform/core/component.h"

namespace fw {

class VirtualButton : public Component {
  public:
    std::string buttonName = "Mount";

    void Press();    // One tap: down at the next frame's input sample, up at the one after.
    void Hold();     // Down from the next sample until Release.
    void Release();  // Up from the next sample.
};

}  // namespace fw
