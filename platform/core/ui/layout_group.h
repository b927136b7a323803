#pragma once
// Layout groups place their active children in a row or a column: padding inside the group's
// rectangle, spacing between children, the block aligned by `childAlignment`. A group that
// controls a child's size gives it its preferred size (shrunk towards its minimum when the room
// is short); expanding spreads the spare room over the children. Children that the group does
// not size keep their own size and sit in their slot by the alignment. A child's anchors and
// anchored position do not apply inside a group.

#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ui/anchor_preset.h"
#include "platform/core/ui/rect.h"
#include "platform/core/ui/text.h"

namespace fw {

class RectTransform;

class LayoutGroup : public Component {
  public:
    Margins padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    bool vertical() const { return vertical_; }
    // The children this group lays out, in placing order.
    std::vector<const RectTransform*> children() const;
    // The rectangles of children() inside `own` (the group's rectangle), canvas units.
    std::vector<Rect> arrange(const Rect& own) const;
    // The group's minimum and preferred sizes; `width` is the width it will get (< 0 unknown).
    Vec2 minSize(float width) const;
    Vec2 preferredSize(float width) const;

  protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    bool vertical_;
};

class VerticalLayoutGroup : public LayoutGroup {
  public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

class HorizontalLayoutGroup : public LayoutGroup {
  public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace fw
