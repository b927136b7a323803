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

// Spread over frames: the screen after it (the main menu) is one of the game's largest scenes,
// and the screen being left has nothing that must stop at once.
void SceneHandOff::LoadTarget() {
    world().loadSceneAsync(sceneName);
}
