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
    r.field("vertical", &ScrollRect::vertical);
    r.field("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition);
    r.field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    r.op("ScrollBy", &ScrollRect::ScrollBy);
    r.op("apply", &ScrollRect::apply);
}

namespace {

RectTransform* rectOf(const ObjectRef& ref, const GameObject& fallback) {
    const GameObject* o = ref ? ref.get() : &fallback;
    return o ? o->getComponent<RectTransform>() : nullptr;
}

}  // namespace

float ScrollRect::overflow() const {
    RectTransform* c = rectOf(content, gameObject());
    RectTransform* v = rectOf(viewport, gameObject());
    if (!c || !v || c == v) return 0;
    Vec2 shift = c->anchoredPosition;
    c->anchoredPosition.y = 0;  // The content's height does not depend on its shift.
    float h = c->canvasRect().height;
    c->anchoredPosition = shift;
    return std::max(0.0f, h - v->canvasRect().height);
}

void ScrollRect::apply() {
    verticalNormalizedPosition = clamp01(verticalNormalizedPosition);
    RectTransform* c = rectOf(content, gameObject());
    if (!c || !content || !vertical) return;
    c->anchoredPosition.y = overflow() * (1 - verticalNormalizedPosition);
}

void ScrollRect::ScrollBy(float units) {
    float o = overflow();
    if (o <= 0) {
        verticalNormalizedPosition = 1;
    } else {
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
    if (dragging_ && in.pointerDelta().y != 0) ScrollBy(in.pointerDelta().y / scale);
    for (const Touch& t : in.touches()) {
        if (t.phase == TouchPhase::Began && finger_ < 0 && area.contains(t.position))
            finger_ = t.id;
        if (t.id != finger_) continue;
        if (t.phase == TouchPhase::Moved) ScrollBy(t.delta.y / scale);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) finger_ = -1;
    }
    apply();
}

}  // namespace fw
