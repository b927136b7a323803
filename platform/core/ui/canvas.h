#pragma once
// The root of a UI hierarchy and its scaler. Screen-space canvases cover the whole screen; a
// scaler on the same object turns screen pixels into canvas units.

#include <span>

#include "platform/core/component.h"

namespace fw {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
std::span<const char* const> fwEnumNames(RenderMode);

class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // Higher orders draw, and take pointer hits, on top.

    // Screen pixels per canvas unit: the scaler's factor for the current screen, else 1.
    float scaleFactor() const;
    // The outermost canvas on `object` or above it, or null.
    static Canvas* rootOf(const GameObject& object);
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
std::span<const char* const> fwEnumNames(ScaleMode);

class CanvasScaler : public Component {
  public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  // Used with ConstantPixelSize.
    Vec2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;  // 0 follows the width, 1 the height, between: log blend.

    float factorFor(Vec2 screenSize) const;  // Screen pixels per canvas unit; always > 0.
};

}  // namespace fw
