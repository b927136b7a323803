#pragma once
// Builds scene-file text into the world, as a scene load would: placed and created.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_file.h"
#include "platform/core/world.h"

namespace fw::test {

// The built roots, live in the active scene (the persistent one when none is loaded);
// empty, with a test failure, when the text does not build.
inline std::vector<GameObject*> loadSceneText(World& world, const std::string& text) {
    BuiltObjects built;
    std::string error;
    if (!buildSceneText(world, text, "test scene", built, error)) {
        ADD_FAILURE() << error;
        return {};
    }
    Scene& scene = world.activeScene() ? *world.activeScene() : world.persistentScene();
    for (GameObject* r : built.roots) world.placeInScene(*r, scene);
    for (GameObject* r : built.roots) world.activateLoaded(*r);
    return built.roots;
}

}  // namespace fw::test
