// Any text as a scene file: it builds completely or not at all, with one message.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene_file.h"
#include "platform/core/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The game's own content folder: includes and templates resolve against it.
    static fw::World* world = new fw::World();
    std::string text(reinterpret_cast<const char*>(data), size);
    fw::BuiltObjects built;
    std::string error;
    if (fw::buildSceneText(*world, text, "fuzz.json", built, error)) {
        for (fw::GameObject* root : built.roots) world->discard(*root);
    } else if (error.empty() || !built.roots.empty()) {
        __builtin_trap();  // A failure always says why and leaves nothing behind.
    }
    return 0;
}
