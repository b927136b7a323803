#pragma once
// A left press and release on the UI as a finger or the mouse makes them, shared by the window
// and the harness's taps: the button under the press is remembered, and a release over the same
// button clicks there through the event system (the topmost raycast target takes it).

#include "platform/base/math.h"
#include "platform/core/handle.h"

namespace fw {

// The object of the button nearest above the topmost UI hit at `screenPoint`, or empty.
ObjectRef buttonAt(Vec2 screenPoint);
// A click at `screenPoint`: the live event system's pointer click, or without one the button
// under the point directly.
void clickAt(Vec2 screenPoint);

class PointerPress {
  public:
    void down(Vec2 screenPoint);  // Remembers the button under the press.
    // Clicks when the release is over the pressed button; returns whether it clicked.
    bool up(Vec2 screenPoint);
    ObjectRef pressed() const { return pressed_; }

  private:
    ObjectRef pressed_;
};

}  // namespace fw
