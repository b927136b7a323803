#pragma once
// Keys that stand for on-screen controls. Space (machine), Tab (vehicle chooser), 1/2/3 (a
// vehicle of the chooser), Esc (pause, resume), H (help, close help) and Return (objective OK,
// next level) tap UI buttons the gameplay scene names, by object name: the first live,
// interactable one in the list wins, so Esc resumes while the pause panel is up and pauses
// otherwise. M holds the virtual button "Mount" while it is down. Every key also reaches the
// game as itself.

#include <span>
#include <string>
#include <string_view>

namespace fw {
class World;
class Input;
}  // namespace fw

namespace fw::window {

struct ButtonShortcut {
    std::string_view key;                     // Engine key name.
    std::span<const std::string_view> names;  // Button object names, in order of preference.
};

std::span<const ButtonShortcut> buttonShortcuts();

inline constexpr std::string_view kMountKey = "m";
inline constexpr std::string_view kMountButton = "Mount";

// Taps the button `key` stands for; returns the name of the object tapped, empty when none.
std::string tapShortcut(World& world, std::string_view key);

// Queues what a key change means beyond the key itself (the Mount virtual button).
void queueVirtualFor(Input& input, std::string_view key, bool down);

}  // namespace fw::window
