#pragma once
// Size hints for layout groups and fitters, and a fitter that sizes its own rectangle from its
// content (a text's lines, a group's children).

#include <span>

#include "platform/core/component.h"

namespace fw {

// Overrides of an element's layout sizes, canvas units; a negative value keeps the size the
// element's content gives.
class LayoutElement : public Component {
  public:
    bool ignoreLayout = false;  // The parent's group leaves this element to its own anchors.
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;  // Share of a group's spare room; <= 0 none.
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };
std::span<const char* const> fwEnumNames(FitMode);

// The fitted axes take the content's size instead of the authored one; the anchors still place
// the rectangle. Inside a layout group the group decides instead.
class ContentSizeFitter : public Component {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace fw
