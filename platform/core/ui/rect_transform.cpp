/*
 * Resolves a UI rectangle by recursion: canvasRect asks for the parent's content rectangle, which
 * asks for that parent's canvasRect, up to a screen-space canvas or the root. layoutRect then
 * places the element inside it. All of this runs in canvas units, and only rect() converts to
 * pixels at the end. These methods keep no cached result, so a changed anchor or size counts at
 * the next call.
 */
#include "platform/core/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/register.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/layout.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw {

FW_REGISTER(RectTransform, "RectTransform") {
    r.field("anchorMin", &RectTransform::anchorMin);
    r.field("anchorMax", &RectTransform::anchorMax);
    r.field("pivot", &RectTransform::pivot);
    r.field("anchoredPosition", &RectTransform::anchoredPosition);
    r.field("sizeDelta", &RectTransform::sizeDelta);
    r.field("anchor", &RectTransform::anchor);
    r.field("margins", &RectTransform::margins);
    r.field("intendedOverlay", &RectTransform::intendedOverlay);
    r.field("contentInset", &RectTransform::contentInset);
}

namespace {

float scaleOf(const GameObject& o) {
    const Canvas* c = Canvas::rootOf(o);
    return c ? c->scaleFactor() : 1;
}

Rect canvasArea(const GameObject& o) {
    Device& d = o.world().device();
    float s = scaleOf(o);
    // Dividing by the scale turns pixels into canvas units: 1920 pixels at scale 2 are 960 units.
    return {0, 0, static_cast<float>(d.screenWidth()) / s,
            static_cast<float>(d.screenHeight()) / s};
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    // Objects without a RectTransform are skipped, so plain grouping objects do not interrupt the
    // layout.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* r = t->gameObject().getComponent<RectTransform>()) return r;
    return nullptr;
}

Rect RectTransform::parentCanvasRect() const {
    const RectTransform* p = parentRect();
    return p ? p->contentIn(p->canvasRect()) : canvasArea(gameObject());
}

Rect RectTransform::contentIn(const Rect& own) const {
    const Margins& m = contentInset;
    // Insets larger than the rectangle leave a size of zero, not a negative one.
    return {own.x + m.left, own.y + m.bottom, std::max(0.0f, own.width - m.horizontal()),
            std::max(0.0f, own.height - m.vertical())};
}

Rect RectTransform::canvasRect() const {
    // A screen-space canvas fills the screen whatever its own layout says.
    if (const Canvas* c = getComponent<Canvas>(); c && c->renderMode != RenderMode::WorldSpace)
        return canvasArea(gameObject());
    return rectIn(parentCanvasRect());
}

Rect RectTransform::rectIn(const Rect& parent) const {
    return layoutRect(*this, parent);
}

Rect RectTransform::rect() const {
    Rect r = canvasRect();
    float s = scaleOf(gameObject());
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

void RectTransform::setSize(Vec2 size) {
    setSizeWithCurrentAnchors(0, size.x);
    setSizeWithCurrentAnchors(1, size.y);
}

void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
    if (anchor != AnchorPreset::None) {
        // A preset's size on an axis it does not stretch is sizeDelta itself.
        (axis == 0 ? sizeDelta.x : sizeDelta.y) = size;
        return;
    }
    // Solves for the part the anchors do not supply. In a parent 400 wide with anchors at 0.25 and
    // 0.75, a size of 300 needs sizeDelta 300 - 200 = 100.
    Rect p = parentCanvasRect();
    if (axis == 0)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * p.width;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * p.height;
}

}  // namespace fw
