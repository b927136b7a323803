/*
 * Turns an arrow towards its target each late update, after the frame's movement, and hides it
 * once the target is gone; UpdateTarget is the way back to visible.
 */
#include "gameplay/guidance/directional_arrow.h"

#include "platform/core/game_object.h"
#include "platform/core/register.h"

FW_REGISTER(DirectionalArrow, "DirectionalArrow") {
    r.field("target", &DirectionalArrow::target);
    r.op("UpdateTarget", &DirectionalArrow::UpdateTarget);
}

void DirectionalArrow::onLateUpdate() {
    fw::GameObject* t = target.get();
    if (!t) {
        if (gameObject().activeSelf()) gameObject().setActive(false);
        return;
    }
    const fw::Vec3 own = transform().position();
    const fw::Vec3 goal = t->transform().position();
    // Using the arrow's own height keeps it level: from height 5, a target at (10, 0, 20) is
    // looked at as (10, 5, 20).
    transform().lookAt(fw::Vec3{goal.x, own.y, goal.z});
}

void DirectionalArrow::UpdateTarget(fw::ObjectRef _target) {
    target = _target;
    gameObject().setActive(true);
}
