#pragma once
// A UI element's rectangle, laid out inside its parent's: the nearest RectTransform above it,
// or the whole canvas (the screen in canvas units) at the root and on a canvas object itself.
// An anchor preset with margins, a parent's layout group or a content-size fitter decide the
// rectangle where present (layout.h); otherwise the raw anchors do.

#include "platform/core/component.h"
#include "platform/core/ui/anchor_preset.h"
#include "platform/core/ui/rect.h"

namespace fw {

class RectTransform : public Component {
  public:
    // Fractions of the parent rectangle that the corners are anchored to.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};    // Fraction of the own rectangle that anchoredPosition places.
    Vec2 anchoredPosition{};   // Pivot offset from the anchor reference point, canvas units.
    Vec2 sizeDelta{100, 100};  // Size beyond the distance between the anchors, canvas units.
    // With a preset, anchorMin/anchorMax are not used: the preset places the rectangle, margins
    // keep it inside the parent's edges, sizeDelta is its size on axes it does not stretch and
    // anchoredPosition shifts it.
    AnchorPreset anchor = AnchorPreset::None;
    Margins margins;
    // This element and those below it lie over others on purpose (a modal panel, a notice):
    // the layout check does not report what they cover.
    bool intendedOverlay = false;
    // Kept clear inside the rectangle for the children: they are laid out in what is left,
    // while the element's own graphic still fills the whole rectangle (a dim that covers the
    // screen over content kept out of the banner strip). Canvas units.
    Margins contentInset;

    Rect rect() const;              // In screen pixels, origin bottom-left.
    Rect canvasRect() const;        // The same in canvas units.
    Rect parentCanvasRect() const;  // The parent's content rectangle: its own less its inset.
    Rect contentIn(const Rect& own) const;             // `own` less contentInset, canvas units.
    Rect rectIn(const Rect& parent) const;             // Inside a parent rectangle, canvas units.
    Vec2 size() const { return canvasRect().size(); }  // Canvas units.
    bool contains(Vec2 screenPoint) const { return rect().contains(screenPoint); }

    // Sets sizeDelta so that the rectangle has this size, keeping the anchors; canvas units.
    void setSize(Vec2 size);
    void setSizeWithCurrentAnchors(int axis, float size);  // Axis 0 horizontal, 1 vertical.

    // Nearest RectTransform on an object above this one, or null.
    RectTransform* parentRect() const;
};

}  // namespace fw
