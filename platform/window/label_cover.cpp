#include "platform/window/label_cover.h"

#include "platform/core/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/ui_walk.h"
#include "platform/window/ui_motion.h"

namespace fw::window {

namespace {

constexpr float kSeeThrough = 0.2f;    // Alphas at or below this do not hide a label.
constexpr float kMostOfScreen = 0.5f;  // Share of the screen from which a panel is a backdrop.

bool meets(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool drawsSomething(const GameObject& o, float alpha) {
    if (alpha <= kSeeThrough) return false;
    for (const auto& c : o.components()) {
        if (!c->isLive()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get());
            image && image->color.a > kSeeThrough)
            return true;
        if (auto* raw = dynamic_cast<const RawImage*>(c.get());
            raw && raw->texture && raw->color.a > kSeeThrough)
            return true;
    }
    return !drawnText(o).empty();
}

// Where the window draws `e` and how opaque: its laid-out place moved by the slides and faded
// by the fades of the animators on it and above it, as the UI view applies them.
struct Placed {
    Rect rect;
    float alpha;
};

Placed asDrawn(const DrawnElement& e, float height) {
    Placed p{e.visible, e.alpha};
    for (const Transform* t = &e.object->transform(); t; t = t->parent()) {
        auto* anim = t->gameObject().getComponent<Animator>();
        if (!anim || !anim->isLive()) continue;
        UiMotion m = motionOf(*anim);
        p.alpha *= m.alpha;
        auto* rt = t->gameObject().getComponent<RectTransform>();
        if (m.slide <= 0 || !rt) continue;
        Rect moved = rt->rect();
        bool up = moved.center().y >= height * 0.5f;
        p.rect.y += (up ? height - moved.y : -(moved.y + moved.height)) * m.slide;
    }
    return p;
}

}  // namespace

std::vector<Rect> uiCovers(World& world, int width, int height) {
    std::vector<Rect> out;
    const float screen = float(width) * float(height);
    for (const DrawnElement& e : drawnElements(world)) {
        if (e.visible.width <= 0 || e.visible.height <= 0) continue;
        if (e.visible.width * e.visible.height >= kMostOfScreen * screen) continue;
        Placed p = asDrawn(e, float(height));
        if (!drawsSomething(*e.object, p.alpha)) continue;
        const Rect& v = p.rect;
        out.push_back({v.x, float(height) - (v.y + v.height), v.width, v.height});
    }
    return out;
}

bool clearOf(const Rect& plate, const std::vector<Rect>& covers) {
    for (const Rect& c : covers)
        if (meets(plate, c)) return false;
    return true;
}

}  // namespace fw::window
