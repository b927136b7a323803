#pragma once
// A scrolling view: `content` (a child of `viewport`, usually anchored "TopWide" with a
// content-size fitter) moves inside the viewport's rectangle. The wheel over the viewport and a
// drag that starts on it (mouse or finger) scroll; the position is clamped so the content
// never leaves a gap. Put a RectMask2D on the viewport to clip what lies outside.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace fw {

class ScrollRect : public Component {
  public:
    ObjectRef content;
    ObjectRef viewport;  // Empty: this object.
    // Optional: a handle laid out along its parent (the track) as the visible part of the
    // content, and an object shown only while more content lies below the view.
    ObjectRef handle;
    ObjectRef moreBelow;
    bool vertical = true;
    float verticalNormalizedPosition = 1;  // 1 shows the top of the content, 0 the bottom.
    float scrollSensitivity = 400;         // Canvas units per unit of the wheel's scrolling.

    void onUpdate() override;
    void onEnable() override { apply(); }
    // Scrolls by `units` canvas units (positive: towards the end of the content).
    void ScrollBy(float units);
    // How far the content reaches past the viewport, canvas units (0 when it fits), counting
    // below it the gap its place leaves above it.
    float overflow() const;
    void apply();  // Places the content for the current position.

  private:
    bool dragging_ = false;
    int finger_ = -1;
};

}  // namespace fw
