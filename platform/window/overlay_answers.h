#pragma once
// What the player answers on the overlays drawn above the game: while a native dialog
// (dialog_view.h) or a sandbox full-screen ad (ad_view.h) is up it takes the pointer, touches
// and Esc instead of the game. A click or tap released on an ad's close button answers Close,
// elsewhere on an interstitial Click; Esc answers Close. A dialog is modal and drawn above the
// ads: it takes every tap while it is up, and Esc is its back key. Below both, Esc taps the
// close button of the house full-screen ad while that is up.

#include "platform/base/math.h"

namespace fw {
class World;
}

namespace fw::window {

class OverlayAnswers {
  public:
    void setTarget(Vec2 targetSize) { target_ = targetSize; }

    // Whether the mouse or the fingers are the overlays' now: one is up, or a press that went
    // down on one is still held (its release answers even when the overlay has gone).
    bool takesMouse(World& world) const;
    bool takesFingers(World& world) const;

    // The left button or a finger pressed or released at `topLeft` (target pixels, top-left
    // origin); a release after a press answers the dialog or the topmost ad.
    void mouse(World& world, bool down, Vec2 topLeft);
    void finger(World& world, bool down, Vec2 topLeft);

    // Esc pressed (`down`) or released: the back key of a dialog, Close on a full-screen ad, the
    // close button of the house full-screen ad; false, and nothing answered, when none is up.
    bool escape(World& world, bool down);

  private:
    void press(World& world, bool down, Vec2 topLeft, bool& pressed);

    Vec2 target_{1280, 720};
    bool mousePressed_ = false;   // The left button went down on an overlay.
    bool fingerPressed_ = false;  // A finger went down on an overlay.
};

}  // namespace fw::window
