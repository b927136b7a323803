#include "startup/boot/scene_hand_off.h"

#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(SceneHandOff, "SceneHandOff") {
    r.field("sceneName", &SceneHandOff::sceneName);
    r.field("delay", &SceneHandOff::delay);
    r.op("LoadTarget", &SceneHandOff::LoadTarget);
}

void SceneHandOff::onStart() {
    if (delay > 0)
        invoke("LoadTarget", delay);
    else
        LoadTarget();
}

void SceneHandOff::LoadTarget() {
    world().loadScene(sceneName);
}
