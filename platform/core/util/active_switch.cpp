/*
 * Lets bindings show, hide or flip another object through named ops. Both ops look up the target
 * afresh through targetOrWarn, so a missing one logs a warning and changes nothing.
 */
#include "platform/core/util/active_switch.h"

#include "platform/core/register.h"
#include "platform/core/world.h"

namespace fw {

FW_REGISTER(ActiveSwitch, "ActiveSwitch") {
    r.field("target", &ActiveSwitch::target);
    r.op("SetActive", &ActiveSwitch::SetActive);
    r.op("Toggle", &ActiveSwitch::Toggle);
}

// `op` only names the calling operation in the warning; callers must handle the null result.
GameObject* ActiveSwitch::targetOrWarn(const char* op) {
    GameObject* o = target.get();
    if (!o)
        world().log().warning("ActiveSwitch " + gameObject().path() + "." + op +
                              ": target is missing");
    return o;
}

void ActiveSwitch::SetActive(bool active) {
    if (GameObject* o = targetOrWarn("SetActive")) o->setActive(active);
}

void ActiveSwitch::Toggle() {
    // Flips the object's own flag, so under an inactive parent it still changes though nothing
    // appears yet.
    if (GameObject* o = targetOrWarn("Toggle")) o->setActive(!o->activeSelf());
}

}  // namespace fw
