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

namespace {

void show(const fw::ObjectRef& o, bool on) {
    if (fw::GameObject* g = o.get()) g->setActive(on);
}

bool active(const fw::ObjectRef& o) {
    const fw::GameObject* g = o.get();
    return g && g->activeInHierarchy();
}

}  // namespace

void TargetPod::setarowtarget(fw::ObjectRef setarrow) {
    arrowTarget = setarrow;
}

void TargetPod::onUpdate() {
    if (fw::GameObject* t = arrowTarget.get()) transform().lookAt(t->transform().position());
    const Level_Manager* levels = checkLevels.get();
    if (!levels) return;
    const std::int32_t no = levels->LevelNo;
    if (no >= 0 && no <= 4) {
        show(arrowTractor, !active(previousTarget));
        show(arrowCornHarvest, false);
        show(arrowHarvester, false);
    } else if (no == 5) {
        show(arrowHarvester, true);
        show(arrowTractor, false);
        show(previousTarget, false);
        show(arrowCornHarvest, false);
    } else if (no == 6) {
        show(arrowTractor, false);
        show(arrowHarvester, false);
        show(arrowCornHarvest, false);
    } else if (no == 7) {
        show(arrowCornHarvest, true);
        show(arrowHarvester, false);
        show(arrowTractor, false);
        show(previousTarget, false);
    } else if (no == 8) {
        show(arrowHarvester, false);
        show(arrowCornHarvest, false);
        if (!active(previousTarget)) {
            show(arrowTractor, true);
            arrowTarget = changeTarget;
        }
    } else if (no == 9) {
        show(arrowHarvester, true);
        show(arrowCornHarvest, true);
        show(arrowTractor, false);
    }
}
