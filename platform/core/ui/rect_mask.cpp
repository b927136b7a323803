/*
 * Works out where an object may show by cutting the screen rectangle with each enabled mask among
 * its ancestors.
 */
#include "platform/core/ui/rect_mask.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw {

FW_REGISTER(RectMask2D, "RectMask2D") {}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    // Ranges 0 to 10 and 20 to 30 would give width -10; clamping makes it 0, so later
    // intersections stay empty too.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect visibleArea(const GameObject& object) {
    Device& d = object.world().device();
    Rect area{0, 0, float(d.screenWidth()), float(d.screenHeight())};
    // Starts at the parent so that an object's own mask does not clip it. Everything here is in
    // pixels, hence rect() and not canvasRect().
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        auto* mask = o.getComponent<RectMask2D>();
        if (!mask || !mask->enabled()) continue;
        if (auto* rt = o.getComponent<RectTransform>()) area = intersect(area, rt->rect());
    }
    return area;
}

}  // namespace fw
