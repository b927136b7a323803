#include "platform/window/shortcuts.h"

#include <array>

#include "platform/core/game_object.h"
#include "platform/core/ui/button.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace fw::window {

namespace {

constexpr std::array<std::string_view, 1> kMachine{"MachineButton"};
constexpr std::array<std::string_view, 1> kSwitch{"VehicleSwitchButton"};
constexpr std::array<std::string_view, 2> kPause{"ResumeButton", "PauseButton"};
constexpr std::array<std::string_view, 1> kHelp{"HelpButton"};

constexpr std::array<ButtonShortcut, 4> kShortcuts{{
    {"space", kMachine},
    {"tab", kSwitch},
    {"escape", kPause},
    {"h", kHelp},
}};

}  // namespace

std::span<const ButtonShortcut> buttonShortcuts() {
    return kShortcuts;
}

std::string tapShortcut(World& world, std::string_view key) {
    for (const ButtonShortcut& s : kShortcuts) {
        if (s.key != key) continue;
        for (std::string_view name : s.names) {
            GameObject* o = world.findByName(name);
            Button* b = o ? o->getComponent<Button>() : nullptr;
            if (b && b->isInteractable() && b->click()) return std::string(name);
        }
    }
    return {};
}

void queueVirtualFor(Input& input, std::string_view key, bool down) {
    if (key == kMountKey) input.queueVirtualButton(kMountButton, down);
}

}  // namespace fw::window
