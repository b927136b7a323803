/*
 * Turns a key into a click on a named UI button. tapShortcut() finds the key's row in a fixed
 * table and clicks the first of its buttons that is present, interactable and accepts the click.
 * The vehicle keys may first need the chooser opened through the switch button.
 */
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
constexpr std::array<std::string_view, 2> kHelp{"HelpCloseButton", "HelpButton"};
constexpr std::array<std::string_view, 2> kConfirm{"ObjectiveOK", "NextButton"};
constexpr std::array<std::string_view, 1> kVehicle0{"VehicleButton_0"};
constexpr std::array<std::string_view, 1> kVehicle1{"VehicleButton_1"};
constexpr std::array<std::string_view, 1> kVehicle2{"VehicleButton_2"};

// The rows hold spans into the arrays above, which live as long as the program, so
// buttonShortcuts() can hand them out freely.
constexpr std::array<ButtonShortcut, 9> kShortcuts{{
    {"space", kMachine},
    {"tab", kSwitch},
    {"escape", kPause},
    {"h", kHelp},
    {"return", kConfirm},
    {"enter", kConfirm},
    {"1", kVehicle0},
    {"2", kVehicle1},
    {"3", kVehicle2},
}};

// Null covers a missing object, one without a Button and one that is not interactable, so callers
// need a single test.
Button* tappable(World& world, std::string_view name) {
    GameObject* o = world.findByName(name);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    return b && b->isInteractable() ? b : nullptr;
}

bool choosesVehicle(std::string_view key) {
    return key == "1" || key == "2" || key == "3";
}

}  // namespace

std::span<const ButtonShortcut> buttonShortcuts() {
    return kShortcuts;
}

std::string tapShortcut(World& world, std::string_view key) {
    for (const ButtonShortcut& s : kShortcuts) {
        if (s.key != key) continue;
        // The vehicle buttons live in a chooser the switch button opens: open it for the tap
        // and close it again when the choice left it open.
        bool opened = false;
        // With the chooser closed, "2" finds VehicleButton_1 untappable, clicks the switch button,
        // then taps the vehicle. If that vehicle button is still tappable afterwards, a second
        // switch click closes the chooser.
        if (choosesVehicle(key) && !tappable(world, s.names.front())) {
            Button* sw = tappable(world, kSwitch.front());
            opened = sw && sw->click();
        }
        for (std::string_view name : s.names) {
            Button* b = tappable(world, name);
            if (!b || !b->click()) continue;
            if (opened && tappable(world, name))
                if (Button* sw = tappable(world, kSwitch.front())) sw->click();
            return std::string(name);
        }
        // No vehicle button took the click, so the chooser opened for it is closed again.
        if (opened)
            if (Button* sw = tappable(world, kSwitch.front())) sw->click();
    }
    return {};
}

void queueVirtualFor(Input& input, std::string_view key, bool down) {
    // Releases must be passed on as well as presses, or the virtual button would stay held.
    if (key == kMountKey) input.queueVirtualButton(kMountButton, down);
}

}  // namespace fw::window
