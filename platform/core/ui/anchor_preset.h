#pragma once
// Layout intent for a RectTransform: an anchor preset names where the element sits in its
// parent (a corner, an edge's middle, the centre, or stretched along one or both axes), and
// margins keep it that far inside the parent's edges. Without a preset (None) the raw anchors,
// pivot, anchored position and size delta apply as authored.

#include <span>

#include "platform/core/codec.h"

namespace fw {

enum class AnchorPreset {
    None,
    TopLeft,
    Top,
    TopRight,
    Left,
    Centre,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    StretchHorizontal,  // Full width, vertically centred.
    StretchVertical,    // Full height, horizontally centred.
    StretchFull,
    TopWide,  // Full width along the top edge.
    BottomWide,
    LeftTall,  // Full height along the left edge.
    RightTall,
};
std::span<const char* const> fwEnumNames(AnchorPreset);

// Distances inward from the parent's edges, canvas units.
struct Margins {
    float left = 0, right = 0, top = 0, bottom = 0;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    bool operator==(const Margins&) const = default;
    static void describe(RecordBuilder<Margins>& r) {
        r.field("left", &Margins::left);
        r.field("right", &Margins::right);
        r.field("top", &Margins::top);
        r.field("bottom", &Margins::bottom);
    }
};

// Where a preset puts the element along one axis: 0 at the low edge (left, bottom), 0.5 in the
// middle, 1 at the high edge, or stretched between the edges.
struct AxisAnchor {
    float at = 0.5f;
    bool stretch = false;
};
AxisAnchor horizontalAnchor(AnchorPreset preset);
AxisAnchor verticalAnchor(AnchorPreset preset);

}  // namespace fw
