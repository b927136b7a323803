/*
 * Checks how key names turn into button taps in a scene, and how the mount button follows the
 * keyboard. The fixture builds a world with one overlay canvas, and its buttons append their names
 * to a shared list when tapped. Tests compare the name tapShortcut returns with that list, so both
 * the choice of button and the taps that really happened are covered. The last test goes through
 * the input queue and world frames instead.
 */
#include "platform/window/shortcuts.h"

#include <gtest/gtest.h>

#include "platform/core/ui/button.h"
#include "platform/input/input.h"
#include "tests/platform/window/window_fixture.h"

namespace fw::window {
namespace {

class ShortcutTest : public ::testing::Test {
  protected:
    Button& button(const std::string& name) {
        GameObject& o = world.createObject(name, &canvas);
        auto& b = o.addComponent<Button>();
        // Copies the name, since the listener outlives the reference passed in.
        b.listeners.add([this, name] { tapped.push_back(name); });
        return b;
    }

    World world;
    // Built from world, so world must stay declared above it.
    GameObject& canvas = test::overlayCanvas(world);
    std::vector<std::string> tapped;
};

TEST_F(ShortcutTest, KeysTapTheButtonsTheSceneNames) {
    button("MachineButton");
    button("VehicleSwitchButton");
    button("HelpButton");
    button("PauseButton");
    const std::pair<const char*, const char*> cases[] = {
        {"space", "MachineButton"},
        {"tab", "VehicleSwitchButton"},
        {"h", "HelpButton"},
        {"escape", "PauseButton"},
        {"x", ""},
    };
    for (auto [key, name] : cases) {
        // Emptied for each key, so the count below belongs to that key alone: one tap, or none for
        // the unbound "x".
        tapped.clear();
        EXPECT_EQ(tapShortcut(world, key), name) << key;
        EXPECT_EQ(tapped.size(), std::string(name).empty() ? 0u : 1u) << key;
    }
}

TEST_F(ShortcutTest, EscapeResumesWhileThePausePanelIsUp) {
    button("PauseButton");
    Button& resume = button("ResumeButton");
    EXPECT_EQ(tapShortcut(world, "escape"), "ResumeButton");
    // With both buttons live, resume wins; pause gets the key once resume is inactive.
    resume.gameObject().setActive(false);
    EXPECT_EQ(tapShortcut(world, "escape"), "PauseButton");
    EXPECT_EQ(tapped, (std::vector<std::string>{"ResumeButton", "PauseButton"}));
}

// The vehicle buttons sit in a chooser that the switch button toggles: a number key opens it,
// taps its button and closes it again.
TEST_F(ShortcutTest, NumberKeysChooseAVehicleThroughTheChooser) {
    GameObject& chooser = world.createObject("VehicleChooser", &canvas);
    Button& sw = button("VehicleSwitchButton");
    sw.listeners.add([&chooser] { chooser.setActive(!chooser.activeSelf()); });
    for (int i = 0; i < 3; ++i) {
        GameObject& o = world.createObject("VehicleButton_" + std::to_string(i), &chooser);
        o.addComponent<Button>().listeners.add(
            [this, i] { tapped.push_back("vehicle " + std::to_string(i)); });
    }
    chooser.setActive(false);
    // Keys count from 1 and button names from 0, so "2" picks VehicleButton_1.
    EXPECT_EQ(tapShortcut(world, "2"), "VehicleButton_1");
    EXPECT_FALSE(chooser.activeSelf()) << "closed again after the choice";
    chooser.setActive(true);
    EXPECT_EQ(tapShortcut(world, "3"), "VehicleButton_2");
    // The first key logs three taps: switch, vehicle 1, switch. The second adds only vehicle 2,
    // with no switch tap.
    EXPECT_EQ(tapped, (std::vector<std::string>{"VehicleSwitchButton", "vehicle 1",
                                                "VehicleSwitchButton", "vehicle 2"}))
        << "an open chooser is used as it is";
}

TEST_F(ShortcutTest, ButtonsThatCannotBeTappedAreLeftAlone) {
    button("MachineButton").interactable = false;
    Button& sw = button("VehicleSwitchButton");
    sw.setEnabled(false);
    EXPECT_EQ(tapShortcut(world, "space"), "");
    EXPECT_EQ(tapShortcut(world, "tab"), "");
    EXPECT_TRUE(tapped.empty());
}

TEST_F(ShortcutTest, MountFollowsTheMKey) {
    Input& in = world.input();
    queueVirtualFor(in, "m", true);
    queueVirtualFor(in, "space", true);
    world.frame();
    EXPECT_TRUE(in.getButtonDown(std::string(kMountButton)));
    // Space stays held here, so the release must come from M alone.
    queueVirtualFor(in, "m", false);
    world.frame();
    EXPECT_TRUE(in.getButtonUp(std::string(kMountButton)));
}

}  // namespace
}  // namespace fw::window
