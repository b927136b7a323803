/*
 * buildMenu hangs the whole menu under one root and stores each object twice: in the UI_Handler
 * field that the menu works with, and in the returned MenuScene that a test reads. A test then
 * calls the handler through menu and looks at the same objects through the struct. Stored state
 * that the menu reads at its start has to be set before buildMenu, because the start has already
 * run when it returns.
 */
#pragma once
// The main menu as its scene lays it out, built by code: the controller with its six panel
// slots (4 unused), five level buttons, four vehicle positions, the notices, the exit dialog,
// the settings pictures and a loading screen with three bars of 0..100.

#include <vector>

#include "menu/ui_handler.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/slider.h"
#include "platform/core/ui/text.h"
#include "tests/menu/menu_fixture.h"

namespace fw::test {

// Holds plain pointers and frees nothing, so a MenuScene is good only while the objects under the
// menu root exist.
struct MenuScene {
    UI_Handler* menu = nullptr;
    std::vector<GameObject*> panels;
    std::vector<GameObject*> pressed;
    std::vector<GameObject*> previews;
    std::vector<Slider*> bars;
    Text* balance = nullptr;
    GameObject* lockPanel = nullptr;
    GameObject* characterLock = nullptr;
    GameObject* weaponLock = nullptr;
    GameObject* exitDialog = nullptr;
    GameObject* privacy = nullptr;
    GameObject* loading = nullptr;
    GameObject* soundOn = nullptr;
    GameObject* soundOff = nullptr;
    Slider* soundSlider = nullptr;
    Image* drag = nullptr;
    Image* tilt = nullptr;
    GameObject* soldierCharacter = nullptr;
    GameObject* soldierWeapon = nullptr;
};

// Builds the menu inactive, wires it, activates it and runs the frame in which it starts.
inline MenuScene buildMenu(MenuTest& t, World& w, int bars = 3) {
    MenuScene s;
    // The root begins inactive so that the handler cannot start while its lists and fields are
    // still empty.
    GameObject& root = t.object("Menu", nullptr, false);
    s.menu = &root.addComponent<UI_Handler>();
    UI_Handler& m = *s.menu;
    for (int i = 0; i < 6; ++i) {
        // Only panel 0 begins active, so any other panel found open later was opened by the menu's
        // code.
        GameObject& p = t.object("Panel" + std::to_string(i), &root, i == 0);
        s.panels.push_back(&p);
        m.UI.push_back(&p);
    }
    for (int i = 0; i < 5; ++i) {
        s.pressed.push_back(&t.object("Pressed" + std::to_string(i), &root, false));
        s.previews.push_back(&t.object("Preview" + std::to_string(i), &root, false));
        m.pressedImages.push_back(s.pressed.back());
        m.LevelImages.push_back(s.previews.back());
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& pos = t.object("Ship" + std::to_string(i), &root);
        // The positions stand 10 apart on x, at 0, 10, 20 and 30, so a test can tell from x alone
        // which one is in use.
        pos.transform().setPosition({10.0f * static_cast<float>(i), 0, 0});
        m.shipsPositions.push_back(&pos);
    }
    s.balance = &t.object("Balance", &root).addComponent<Text>();
    m.moneyText = {s.balance};
    s.lockPanel = &t.object("LockPanel", &root, false);
    s.characterLock = &t.object("CharacterLock", &root, false);
    s.weaponLock = &t.object("WeaponLock", &root, false);
    s.exitDialog = &t.object("ExitDialog", &root);
    s.privacy = &t.object("Privacy", &root, false);
    s.loading = &t.object("Loading", &root);
    s.soundOn = &t.object("SoundOn", &root);
    s.soundOff = &t.object("SoundOff", &root, false);
    s.soldierCharacter = &t.object("SoldierCharacter", &root);
    s.soldierWeapon = &t.object("SoldierWeapon", &root, false);
    s.soundSlider = &t.object("SoundSlider", &root).addComponent<Slider>();
    s.soundSlider->setValueWithoutNotify(1);
    s.drag = &t.object("Drag", &root).addComponent<Image>();
    s.tilt = &t.object("Tilt", &root).addComponent<Image>();
    // These names equal DragOff and TiltOn below, so the pictures begin as drag off and tilt on.
    s.drag->sprite = "drag_off";
    s.tilt->sprite = "tilt_on";
    m.lockPanel = s.lockPanel;
    m.characterLockPanel = s.characterLock;
    m.weaponlockPanel = s.weaponLock;
    m.exitDialog = s.exitDialog;
    m.privacyBTN = s.privacy;
    m.loadingImage = s.loading;
    m.soundOn = s.soundOn;
    m.soundOff = s.soundOff;
    m.soundSlider = s.soundSlider;
    m.soldierCharacter = s.soldierCharacter;
    m.soldierWeapon = s.soldierWeapon;
    m.Drag = s.drag;
    m.Tilt = s.tilt;
    m.DragOn = "drag_on";
    m.DragOff = "drag_off";
    m.TiltOn = "tilt_on";
    m.TiltOff = "tilt_off";
    // The bars are children of the loading screen, not of the root. With bars = 0 both lists stay
    // empty.
    for (int i = 0; i < bars; ++i) {
        Slider& bar = t.object("Bar" + std::to_string(i), s.loading).addComponent<Slider>();
        bar.maxValue = 100;
        s.bars.push_back(&bar);
        m.loadingSlider.push_back(&bar);
    }
    // Must come after all the wiring above.
    root.setActive(true);
    w.frame();
    return s;
}

// Which of the panels 0, 1, 2, 3, 5 are shown, as a list of their indices.
inline std::vector<int> shownPanels(const MenuScene& s) {
    std::vector<int> shown;
    // Slot 4 is skipped. activeSelf reads the panel's own flag, whatever the state of its parents.
    // The struct must come from buildMenu, since an empty panels list would be indexed out of
    // range.
    for (int i : {0, 1, 2, 3, 5})
        if (s.panels[static_cast<std::size_t>(i)]->activeSelf()) shown.push_back(i);
    return shown;
}

}  // namespace fw::test
