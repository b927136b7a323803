/*
 * Combines the groups from an object up to its root. The three queries share one walk and differ
 * only in their visitor, whose return value says whether to go on.
 */
#include "platform/core/ui/canvas_group.h"

#include "platform/core/register.h"

namespace fw {

FW_REGISTER(CanvasGroup, "CanvasGroup") {
    r.field("alpha", &CanvasGroup::alpha);
    r.field("interactable", &CanvasGroup::interactable);
    r.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    r.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {

// Visits the groups that apply to `object`, nearest first, until `visit` returns false.
template <class F>
void eachGroup(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            // A skipped group has no say at all: its ignoreParentGroups does not end the walk
            // either.
            if (!g || !g->enabled() || g->gameObject().removing()) continue;
            if (!visit(*g) || g->ignoreParentGroups) return;
        }
    }
}

}  // namespace

float CanvasGroup::alphaAt(const GameObject& object) {
    float a = 1;
    // The comma expression multiplies, then returns true, so 0.5 under 0.5 gives 0.25.
    eachGroup(object, [&](const CanvasGroup& g) { return a *= clamp01(g.alpha), true; });
    return a;
}

bool CanvasGroup::interactableAt(const GameObject& object) {
    bool on = true;
    // The assigned value is also the signal to go on, so the first group that is off settles the
    // answer.
    eachGroup(object, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

bool CanvasGroup::blocksRaycastsAt(const GameObject& object) {
    bool on = true;
    eachGroup(object, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

}  // namespace fw
