/*
 * Both buttons share one load function, which chooses between the hook and the engine at each
 * call.
 */
#include "presentation/effects/hulk.h"

#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(Hulk, "Hulk") {
    r.op("ChangeLevel", &Hulk::ChangeLevel);
    r.op("Restart", &Hulk::Restart);
    r.classState("sceneLoader", &Hulk::sceneLoader);
}

void Hulk::ChangeLevel() {
    load(kMenuScene);
}

void Hulk::Restart() {
    load(kGameplayScene);
}

void Hulk::load(const std::string& scene) {
    // Calling an empty std::function throws, so the hook is tested first.
    if (sceneLoader)
        sceneLoader(scene);
    else
        world().loadSceneAsync(scene);
}
