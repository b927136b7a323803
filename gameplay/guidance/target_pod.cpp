/*
 * Aims a pointer at its target and then sets the vehicle markers from the level number, both anew
 * every frame. Because of that, a marker changed elsewhere is put back at the next update wherever
 * the current level's branch sets it.
 */
#include "gameplay/guidance/target_pod.h"

#include "gameplay/level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/register.h"

FW_REGISTER(TargetPod, "TargetPod") {
    r.field("arrowTarget", &TargetPod::arrowTarget);
    r.field("previousTarget", &TargetPod::previousTarget);
    r.field("arrowTractor", &TargetPod::arrowTractor);
    r.field("arrowHarvester", &TargetPod::arrowHarvester);
    r.field("arrowCornHarvest", &TargetPod::arrowCornHarvest);
    r.field("changeTarget", &TargetPod::changeTarget);
    r.field("checkLevels", &TargetPod::checkLevels);
    r.op("setarowtarget", &TargetPod::setarowtarget);
}

void TargetPod::setarowtarget(fw::ObjectRef setarrow) {
    arrowTarget = setarrow;
}

void TargetPod::onUpdate() {
    // The target's own height is used, so this pointer also tilts, unlike DirectionalArrow.
    if (fw::GameObject* t = arrowTarget.get()) transform().lookAt(t->transform().position());
    const Level_Manager* levels = checkLevels.get();
    // Without a level manager the pointer still turns, but the markers stay as they are.
    if (!levels) return;
    const std::int32_t no = levels->LevelNo;
    if (no >= 0 && no <= 4) {
        // The hierarchy is tested, so a previousTarget under a hidden parent also counts as not
        // active.
        setActive(arrowTractor, !fw::activeInHierarchy(previousTarget));
        setActive(arrowCornHarvest, false);
        setActive(arrowHarvester, false);
    } else if (no == 5) {
        setActive(arrowHarvester, true);
        setActive(arrowTractor, false);
        setActive(previousTarget, false);
        setActive(arrowCornHarvest, false);
    } else if (no == 6) {
        setActive(arrowTractor, false);
        setActive(arrowHarvester, false);
        setActive(arrowCornHarvest, false);
    } else if (no == 7) {
        setActive(arrowCornHarvest, true);
        setActive(arrowHarvester, false);
        setActive(arrowTractor, false);
        setActive(previousTarget, false);
    } else if (no == 8) {
        setActive(arrowHarvester, false);
        setActive(arrowCornHarvest, false);
        // While previousTarget is active, the tractor marker keeps whatever state it had.
        if (!fw::activeInHierarchy(previousTarget)) {
            setActive(arrowTractor, true);
            // The pointer has already turned this frame, so it faces changeTarget from the next
            // one. The assignment repeats each frame and overrides setarowtarget.
            arrowTarget = changeTarget;
        }
    } else if (no == 9) {
        setActive(arrowHarvester, true);
        setActive(arrowCornHarvest, true);
        setActive(arrowTractor, false);
    }
}
