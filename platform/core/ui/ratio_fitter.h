#pragma once
// Keeps the RectTransform on the same object at an aspect ratio (width / height), each frame
// and whenever apply() is called.

#include <span>

#include "platform/core/component.h"

namespace fw {

enum class AspectMode {
    None,
    WidthControlsHeight,
    HeightControlsWidth,
    FitInParent,
    EnvelopeParent
};
std::span<const char* const> fwEnumNames(AspectMode);

class AspectRatioFitter : public Component {
  public:
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;  // Width / height; values <= 0 leave the rectangle alone.

    void onEnable() override { apply(); }
    void onUpdate() override { apply(); }
    void apply();  // Adjusts the RectTransform now; nothing without one.
};

}  // namespace fw
