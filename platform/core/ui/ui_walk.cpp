/*
 * Lists the screen-space UI in the order it is drawn and reads the text an element shows. Root
 * canvases are gathered and sorted, then each hierarchy is walked parent first, with the clip
 * rectangle narrowing at every enabled mask on the way down. Later entries therefore lie on top,
 * which callers can use to find the topmost element.
 */
#include "platform/core/ui/ui_walk.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/canvas_group.h"
#include "platform/core/ui/rect_mask.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/text.h"
#include "platform/core/ui/text_metrics.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw {

namespace {

// The starting clip, wide enough to leave ordinary rectangles unchanged until a mask narrows it.
constexpr Rect kEverywhere{-1e9f, -1e9f, 2e9f, 2e9f};

void walk(GameObject& o, Rect clip, const Rect& screen, int order, std::vector<DrawnElement>& out) {
    if (!o.activeInHierarchy()) return;
    auto* rt = o.getComponent<RectTransform>();
    // An object without a RectTransform, such as a plain grouping object, counts as filling the
    // screen.
    Rect r = rt ? rt->rect() : screen;
    Rect masked = intersect(r, clip);
    out.push_back({&o, r, masked, intersect(masked, screen), CanvasGroup::alphaAt(o), order});
    // Narrowed after the element is recorded, so a mask clips its descendants but not itself.
    // `clip` is passed by value, so siblings are unaffected: with a mask from x = 50 to 200, a
    // child from 0 to 100 keeps 50 to 100.
    if (auto* mask = o.getComponent<RectMask2D>(); mask && mask->enabled() && rt)
        clip = intersect(clip, r);
    for (GameObject* child : o.transform().children()) walk(*child, clip, screen, order, out);
}

}  // namespace

std::vector<DrawnElement> drawnElements(World& world) {
    std::vector<Canvas*> roots;
    for (Component* c : world.componentsOfType(Registry::get().of<Canvas>())) {
        auto* canvas = static_cast<Canvas*>(c);
        if (canvas->renderMode == RenderMode::WorldSpace ||
            !canvas->gameObject().activeInHierarchy())
            continue;
        // A nested canvas is reached through its root's walk; starting from it as well would list
        // its elements twice.
        if (Canvas::rootOf(canvas->gameObject()) != canvas) continue;
        roots.push_back(canvas);
    }
    // Stable, so canvases with equal sorting order keep the order in which the world returned
    // them.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    Device& d = world.device();
    Rect screen{0, 0, float(d.screenWidth()), float(d.screenHeight())};
    std::vector<DrawnElement> out;
    for (Canvas* c : roots) walk(c->gameObject(), kEverywhere, screen, c->sortingOrder, out);
    return out;
}

std::string drawnText(const GameObject& o) {
    for (const auto& c : o.components()) {
        auto* t = dynamic_cast<const Text*>(c.get());
        if (!t || !t->isLive()) continue;
        std::string s = t->richText ? stripRichText(t->text) : t->text;
        auto b = s.find_first_not_of(" \t\r\n");
        // The first live Text decides: when it is blank the result is empty, even if another Text
        // follows.
        if (b == std::string::npos) return {};
        auto e = s.find_last_not_of(" \t\r\n");
        return s.substr(b, e - b + 1);
    }
    return {};
}

}  // namespace fw
