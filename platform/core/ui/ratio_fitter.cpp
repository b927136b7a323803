/*
 * Rewrites the size of the RectTransform on the same object to hold a width-to-height ratio. Two
 * modes derive one side from the other, and two size the rectangle against its parent.
 */
#include "platform/core/ui/ratio_fitter.h"

#include <array>

#include "platform/core/register.h"
#include "platform/core/ui/rect_transform.h"

namespace fw {

std::span<const char* const> fwEnumNames(AspectMode) {
    static constexpr std::array<const char*, 5> names{
        "None", "WidthControlsHeight", "HeightControlsWidth", "FitInParent", "EnvelopeParent"};
    return names;
}

FW_REGISTER(AspectRatioFitter, "AspectRatioFitter") {
    r.field("aspectMode", &AspectRatioFitter::aspectMode);
    r.field("aspectRatio", &AspectRatioFitter::aspectRatio);
    r.op("apply", &AspectRatioFitter::apply);
}

void AspectRatioFitter::apply() {
    auto* rt = getComponent<RectTransform>();
    // Also guards the divisions by aspectRatio below.
    if (!rt || aspectRatio <= 0 || aspectMode == AspectMode::None) return;
    switch (aspectMode) {
        case AspectMode::WidthControlsHeight:
            rt->setSizeWithCurrentAnchors(1, rt->size().x / aspectRatio);
            return;
        case AspectMode::HeightControlsWidth:
            rt->setSizeWithCurrentAnchors(0, rt->size().y * aspectRatio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Centred on the parent, stretched from its anchors, one side matching the parent.
            Rect p = rt->parentCanvasRect();
            if (p.width <= 0 || p.height <= 0) return;
            bool parentWider = p.width / p.height > aspectRatio;
            // Fitting takes the parent's height when the parent is the wider shape; enveloping
            // takes the opposite side. For a 200 by 100 parent and ratio 1, fitting gives 100 by
            // 100 and enveloping 200 by 200.
            bool byHeight = (aspectMode == AspectMode::FitInParent) == parentWider;
            Vec2 size = byHeight ? Vec2{p.height * aspectRatio, p.height}
                                 : Vec2{p.width, p.width / aspectRatio};
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            rt->anchoredPosition = {0, 0};
            // With anchors on the parent's corners, sizeDelta is the difference from its size:
            // (-100, 0) for the fitted case above.
            rt->sizeDelta = size - p.size();
            return;
        }
        case AspectMode::None:
            return;
    }
}

}  // namespace fw
