/*
 * Recomputes a control's visibility from the scene's active states on enabling and on each update;
 * no result is kept between frames.
 */
#include "menu/panel_companion.h"

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/ui/canvas_group.h"

FW_REGISTER(PanelCompanion, "PanelCompanion") {
    r.field("panel", &PanelCompanion::panel);
    r.field("dialogs", &PanelCompanion::dialogs);
}

bool PanelCompanion::showing() const {
    const fw::GameObject* p = panel.get();
    // An unset panel, or one under an inactive parent, counts as hidden.
    if (!p || !p->activeInHierarchy()) return false;
    // Unset dialog entries are skipped and hide nothing.
    for (const fw::ObjectRef& d : dialogs)
        if (const fw::GameObject* o = d.get(); o && o->activeInHierarchy()) return false;
    return true;
}

void PanelCompanion::apply() {
    auto* group = gameObject().getComponent<fw::CanvasGroup>();
    if (!group) return;
    bool show = showing();
    group->alpha = show ? 1.0f : 0.0f;
    group->blocksRaycasts = show;
}
