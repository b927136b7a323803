/*
 * Works out how many screen pixels one canvas unit takes. The canvas reads the device's screen
 * size on each call and hands it to the scaler on its own object, so a resize shows at the next
 * call and no factor is stored.
 */
#include "platform/core/ui/canvas.h"

#include <array>
#include <cmath>

#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw {

std::span<const char* const> fwEnumNames(RenderMode) {
    static constexpr std::array<const char*, 3> names{"ScreenSpaceOverlay", "ScreenSpaceCamera",
                                                      "WorldSpace"};
    return names;
}

std::span<const char* const> fwEnumNames(ScaleMode) {
    static constexpr std::array<const char*, 2> names{"ConstantPixelSize", "ScaleWithScreenSize"};
    return names;
}

FW_REGISTER(Canvas, "Canvas") {
    r.field("renderMode", &Canvas::renderMode);
    r.field("sortingOrder", &Canvas::sortingOrder);
}

FW_REGISTER(CanvasScaler, "CanvasScaler") {
    r.field("uiScaleMode", &CanvasScaler::uiScaleMode);
    r.field("scaleFactor", &CanvasScaler::scaleFactor);
    r.field("referenceResolution", &CanvasScaler::referenceResolution);
    r.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = getComponent<CanvasScaler>();
    if (!scaler) return 1;
    Device& d = world().device();
    return scaler->factorFor(
        {static_cast<float>(d.screenWidth()), static_cast<float>(d.screenHeight())});
}

Canvas* Canvas::rootOf(const GameObject& object) {
    Canvas* root = nullptr;
    // The walk goes on to the top and overwrites its find, so an outer canvas wins over a nested
    // one.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) root = c;
    return root;
}

float CanvasScaler::factorFor(Vec2 screen) const {
    float f = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 &&
        referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
        float m = clamp01(matchWidthOrHeight);
        // For a reference of 800 x 600, a 1600 x 600 screen gives logs 1 and 0; a match of 0.5
        // then yields 2^0.5, about 1.41, not the plain average 1.5.
        float logW = std::log2(screen.x / referenceResolution.x);
        float logH = std::log2(screen.y / referenceResolution.y);
        f = std::exp2(lerpf(logW, logH, m));
    }
    // Layout code divides by this factor, so zero or a negative value becomes 1.
    return f > 0 ? f : 1;
}

}  // namespace fw
