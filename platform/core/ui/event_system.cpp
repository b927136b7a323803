/*
 * Finds what lies under a pointer and turns a click into a selection and a button press. A click
 * goes through raycast, which walks the scenes of the current world and keeps the best hit so far,
 * then to the nearest button at or above that hit. The live instance is remembered in one
 * process-wide cache that current() checks before use.
 */
#include "platform/core/ui/event_system.h"

#include <functional>

#include "platform/core/register.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/canvas_group.h"
#include "platform/core/ui/graphic.h"
#include "platform/core/ui/rect_mask.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/world.h"

namespace fw {

FW_REGISTER(EventSystem, "EventSystem") {
    r.field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
    r.field("currentSelectedGameObject", &EventSystem::currentSelectedGameObject);
    r.op("setSelectedGameObject", &EventSystem::setSelectedGameObject);
    r.op("pointerClick", &EventSystem::pointerClick);
}

namespace {

// Validated on every read: a handle from an earlier world may name another component now.
struct Cache {
    const World* world = nullptr;
    Ref<EventSystem> ref;
};
Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

void EventSystem::onEnable() {
    // A selection already present survives being enabled again; the first-selected object only
    // fills an empty one.
    if (!currentSelectedGameObject) currentSelectedGameObject = firstSelectedGameObject;
    // An event system that current() already finds keeps its place, so a second one does not take
    // over the cache.
    if (!current()) cache() = {&world(), Ref<EventSystem>(this)};
}

EventSystem* EventSystem::current() {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    Cache& c = cache();
    // The world is compared first, then the handle is resolved and its type checked, before the
    // cast below.
    if (c.world == w)
        if (Component* e = resolveComponent(c.ref.id());
            e && e->isLive() && dynamic_cast<EventSystem*>(e))
            return static_cast<EventSystem*>(e);
    auto* found = w->findObjectOfType<EventSystem>();
    // The result is stored even when the search finds nothing.
    c = {w, Ref<EventSystem>(found)};
    return found;
}

void EventSystem::setSelectedGameObject(ObjectRef object) {
    currentSelectedGameObject = object;
}

Graphic* EventSystem::raycast(Vec2 p) {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    Graphic* best = nullptr;
    int bestOrder = 0;
    // Hierarchy order is drawing order: a later hit at the same sorting order lies on top.
    // A mask's children are hit only inside its rectangle.
    std::function<void(GameObject&, int)> walk = [&](GameObject& o, int order) {
        if (!o.activeInHierarchy()) return;
        // A nested canvas replaces the order for its own subtree only, since the order is passed
        // down by value.
        if (auto* c = o.getComponent<Canvas>()) order = c->sortingOrder;
        if (!CanvasGroup::blocksRaycastsAt(o)) return;
        auto* rt = o.getComponent<RectTransform>();
        for (const auto& comp : o.components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !g->isLive() || !g->raycastTarget) continue;
            if (!rt || !rt->contains(p)) continue;
            // After a hit at order 5, a later one at order 0 is ignored, while a later one at 5
            // replaces it.
            if (!best || order >= bestOrder) best = g, bestOrder = order;
        }
        if (auto* mask = o.getComponent<RectMask2D>();
            mask && mask->enabled() && rt && !rt->contains(p))
            return;
        for (GameObject* child : o.transform().children()) walk(*child, order);
    };
    // The persistent scene is walked first, so at equal order a hit in a loaded scene lies on top
    // of it.
    std::vector<Scene*> scenes{&w->persistentScene()};
    for (Scene* s : w->loadedScenes()) scenes.push_back(s);
    for (Scene* s : scenes)
        for (GameObject* root : s->rootObjects()) walk(*root, 0);
    return best;
}

bool EventSystem::pointerClick(Vec2 p) {
    Graphic* hit = raycast(p);
    if (!hit) return false;
    // Selection comes before the click and does not depend on a button being there; a click that
    // hits nothing leaves the old selection.
    setSelectedGameObject(hit->gameObject().ref());
    Button* b = hit->gameObject().getComponentInParent<Button>();
    return b && b->click();
}

}  // namespace fw
