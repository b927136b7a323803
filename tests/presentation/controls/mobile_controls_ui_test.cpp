/*
 * Checks how MobileControlsUI hides the on-screen controls and swaps the attack button's icon. The
 * fixture wires up a panel with a joystick, a touch pad and two attack buttons; tests call the
 * component directly and read active flags or the icon's sprite, with no frames needed.
 */
#include "presentation/controls/mobile_controls_ui.h"

#include <string>

#include "platform/core/ui/image.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

class MobileControlsUITest : public PresentationTest {
  protected:
    MobileControlsUITest() {
        GameObject& panel = world().createObject("Panel");
        joystick = &world().createObject("Joystick", &panel);
        touchPad = &world().createObject("TouchPad", &panel);
        attack1 = &world().createObject("Attack1", &panel);
        // The component is given only the attack1 object, so it has to reach this image through
        // the button's child.
        icon = &world().createObject("Icon", attack1).addComponent<Image>();
        // A sprite that no list entry uses, so an icon left unchanged can be told from one that
        // was set.
        icon->sprite = "start";
        attack2 = &world().createObject("Attack2", &panel);
        ui = &panel.addComponent<MobileControlsUI>();
        ui->joystick = joystick;
        ui->touchPad = touchPad;
        ui->attack1 = attack1;
        ui->attack2 = attack2;
        // "Sword" appears twice with different sprites to tell a first match from a last one.
        ui->attacksIcons = {{"Sword", "sword_a"}, {"Axe", "axe"}, {"Sword", "sword_b"}};
    }

    GameObject *joystick, *touchPad, *attack1, *attack2;
    Image* icon;
    MobileControlsUI* ui;
};

TEST_F(MobileControlsUITest, DisableAllControlsLeavesOnlyTheTouchPadActive) {
    ui->DisableAllControls();
    EXPECT_FALSE(joystick->activeSelf());
    EXPECT_FALSE(attack1->activeSelf());
    EXPECT_FALSE(attack2->activeSelf());
    EXPECT_TRUE(touchPad->activeSelf());
}

TEST_F(MobileControlsUITest, ChangeAttackButtonImagePicksTheFirstExactNameElseTheFirstEntry) {
    struct Case {
        std::string name;
        std::string sprite;
    };
    // "Axe" is the case that proves a real lookup. "sword" differs in case, so it falls back to
    // the first entry just as an unknown or empty name does.
    for (const Case& k : {Case{"Axe", "axe"}, Case{"Sword", "sword_a"}, Case{"sword", "sword_a"},
                          Case{"Hammer", "sword_a"}, Case{"", "sword_a"}}) {
        SCOPED_TRACE(k.name);
        icon->sprite = "start";
        ui->ChangeAttackButtonImage(k.name);
        EXPECT_EQ(icon->sprite, k.sprite);
    }
}

TEST_F(MobileControlsUITest, AnEmptyIconListKeepsTheCurrentIcon) {
    ui->attacksIcons.clear();
    ui->ChangeAttackButtonImage("Axe");
    EXPECT_EQ(icon->sprite, "start");
}

}  // namespace
}  // namespace fw::test
