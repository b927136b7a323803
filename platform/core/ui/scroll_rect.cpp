/*
 * Scrolls content vertically behind a viewport. The state is verticalNormalizedPosition, 1 at the
 * top and 0 at the end; wheel, mouse and touch input change it through ScrollBy, and apply turns
 * it into the content's offset, the handle's anchors and the visibility of moreBelow. overflow
 * supplies the distance that the position is a fraction of.
 */
#include "platform/core/ui/scroll_rect.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/ui/layout.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace fw {

FW_REGISTER(ScrollRect, "ScrollRect") {
    r.field("content", &ScrollRect::content);
    r.field("viewport", &ScrollRect::viewport);
    r.field("handle", &ScrollRect::handle);
    r.field("moreBelow", &ScrollRect::moreBelow);
    r.field("vertical", &ScrollRect::vertical);
    r.field("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition);
    r.field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    r.op("ScrollBy", &ScrollRect::ScrollBy);
    r.op("apply", &ScrollRect::apply);
}

namespace {

RectTransform* rectOf(const ObjectRef& ref, const GameObject& fallback) {
    // An unset reference means the scroll object itself.
    const GameObject* o = ref ? ref.get() : &fallback;
    return o ? o->getComponent<RectTransform>() : nullptr;
}

}  // namespace

float ScrollRect::overflow() const {
    RectTransform* c = rectOf(content, gameObject());
    RectTransform* v = rectOf(viewport, gameObject());
    if (!c || !v || c == v) return 0;
    Vec2 shift = c->anchoredPosition;
    // The measurement must not include the current scroll offset, so it is zeroed for the moment
    // and restored below. The content is therefore written to, although the method is const.
    c->anchoredPosition.y = 0;  // The content's place at the top of the view.
    Rect cr = c->canvasRect();
    c->anchoredPosition = shift;
    Rect vr = v->canvasRect();
    // Scrolled to the end, the content keeps the gap below that its margin keeps above.
    float gap = std::max(0.0f, (vr.y + vr.height) - (cr.y + cr.height));
    // Content 1000 high with a gap of 10 in a view of 400 can travel 1000 + 20 - 400 = 620.
    return std::max(0.0f, cr.height + 2 * gap - vr.height);
}

void ScrollRect::apply() {
    verticalNormalizedPosition = clamp01(verticalNormalizedPosition);
    RectTransform* c = rectOf(content, gameObject());
    // The separate content test is needed because rectOf falls back to this object, which must not
    // be scrolled itself.
    if (!c || !content || !vertical) return;
    float over = overflow();
    // With 620 to travel, position 0.25 lifts the content by 465.
    c->anchoredPosition.y = over * (1 - verticalNormalizedPosition);
    if (GameObject* more = moreBelow.get()) {
        bool below = over > 0.5f && verticalNormalizedPosition > 0.001f;
        if (more->activeSelf() != below) more->setActive(below);
    }
    RectTransform* v = rectOf(viewport, gameObject());
    RectTransform* h = handle ? rectOf(handle, gameObject()) : nullptr;
    if (!h || !v) return;
    float view = v->canvasRect().height;
    // The handle covers the visible share, but at least a tenth of its track. A view of 400 with
    // 600 hidden gives 0.4, so at position 1 it spans 0.6 to 1.
    float size = view + over > 0 ? std::clamp(view / (view + over), 0.1f, 1.0f) : 1.0f;
    float low = verticalNormalizedPosition * (1 - size);
    h->anchor = AnchorPreset::None;
    h->anchorMin = {0, low};
    h->anchorMax = {1, low + size};
    h->sizeDelta = {0, 0};
    h->anchoredPosition = {0, 0};
}

void ScrollRect::ScrollBy(float units) {
    float o = overflow();
    if (o <= 0) {
        verticalNormalizedPosition = 1;
    } else {
        // Positive units move towards the end: 62 of 620 lowers the position by 0.1. apply clamps
        // any overshoot.
        verticalNormalizedPosition -= units / o;
    }
    apply();
}

void ScrollRect::onUpdate() {
    RectTransform* v = rectOf(viewport, gameObject());
    if (!v || !vertical) return;
    const Input& in = world().input();
    Rect area = v->rect();
    float scale = canvasScaleOf(gameObject());
    if (in.scrollDelta() != 0 && area.contains(in.pointerPosition()))
        ScrollBy(-in.scrollDelta() * scrollSensitivity);
    // Dragging moves the content with the pointer: up shows what lies below.
    if (in.getMouseButtonDown(0) && area.contains(in.pointerPosition())) dragging_ = true;
    if (!in.getMouseButton(0)) dragging_ = false;
    // Pointer movement is in pixels, so the scale turns it into canvas units.
    if (dragging_ && in.pointerDelta().y != 0) ScrollBy(in.pointerDelta().y / scale);
    for (const Touch& t : in.touches()) {
        // A negative finger_ means none is held; while one is, further touches are ignored.
        if (t.phase == TouchPhase::Began && finger_ < 0 && area.contains(t.position))
            finger_ = t.id;
        if (t.id != finger_) continue;
        if (t.phase == TouchPhase::Moved) ScrollBy(t.delta.y / scale);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) finger_ = -1;
    }
    // Runs without input too, so changes to the content's size or to the position field take
    // effect.
    apply();
}

}  // namespace fw
