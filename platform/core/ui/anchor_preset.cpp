/*
 * Splits a preset into two independent answers, one per axis, each a position from 0 to 1 plus a
 * stretch flag. The layout code places the element one axis at a time from them, so a preset has
 * to be right in both switches. The name table gives the presets as text.
 */
#include "platform/core/ui/anchor_preset.h"

#include <array>

namespace fw {

std::span<const char* const> fwEnumNames(AnchorPreset) {
    // The names follow the enumerators' order, so a preset inserted in the enum needs its name at
    // the same position. The array is static because the returned span only points at it.
    static constexpr std::array<const char*, 17> names{"None",
                                                       "TopLeft",
                                                       "Top",
                                                       "TopRight",
                                                       "Left",
                                                       "Centre",
                                                       "Right",
                                                       "BottomLeft",
                                                       "Bottom",
                                                       "BottomRight",
                                                       "StretchHorizontal",
                                                       "StretchVertical",
                                                       "StretchFull",
                                                       "TopWide",
                                                       "BottomWide",
                                                       "LeftTall",
                                                       "RightTall"};
    return names;
}

AxisAnchor horizontalAnchor(AnchorPreset p) {
    switch (p) {
        case AnchorPreset::TopLeft:
        case AnchorPreset::Left:
        case AnchorPreset::BottomLeft:
        case AnchorPreset::LeftTall:
            return {0, false};
        case AnchorPreset::TopRight:
        case AnchorPreset::Right:
        case AnchorPreset::BottomRight:
        case AnchorPreset::RightTall:
            return {1, false};
        case AnchorPreset::StretchHorizontal:
        case AnchorPreset::StretchFull:
        case AnchorPreset::TopWide:
        case AnchorPreset::BottomWide:
            return {0.5f, true};
        default:
            // Top, Centre, Bottom and StretchVertical sit in the middle of the width; None lands
            // here too.
            return {0.5f, false};
    }
}

// Heights count upwards from the bottom edge, so the top presets give 1 and the bottom ones 0.
AxisAnchor verticalAnchor(AnchorPreset p) {
    switch (p) {
        case AnchorPreset::TopLeft:
        case AnchorPreset::Top:
        case AnchorPreset::TopRight:
        case AnchorPreset::TopWide:
            return {1, false};
        case AnchorPreset::BottomLeft:
        case AnchorPreset::Bottom:
        case AnchorPreset::BottomRight:
        case AnchorPreset::BottomWide:
            return {0, false};
        case AnchorPreset::StretchVertical:
        case AnchorPreset::StretchFull:
        case AnchorPreset::LeftTall:
        case AnchorPreset::RightTall:
            return {0.5f, true};
        default:
            // Left, Centre, Right, StretchHorizontal and None end here.
            return {0.5f, false};
    }
}

}  // namespace fw
