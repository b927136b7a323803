/*
 * Builds a menu scene, calls the handler's button methods directly and checks what follows in the
 * panels, the stored preferences, the log and the device. The chosen level, vehicle and character
 * live in static fields of Level_Manager, so tests place the cursor there and then press a button.
 * Preferences that must count as stored progress are written before the scene is built. Tests that
 * loop over menus destroy the old handler and run a frame first, except where only the steering
 * display is compared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gameplay/level/level_manager.h"
#include "platform/device/device.h"
#include "tests/menu/menu_scene.h"

namespace fw::test {
namespace {

using MenuControllerTest = MenuTest;

// Starts from empty preferences. The fallback of -1 in the balance check tells a stored zero from
// a key that was not created.
TEST_F(MenuControllerTest, FirstRunCreatesTheProgressKeysAndShowsAZeroBalance) {
    MenuScene s = buildMenu(*this, world());
    world().frame();
    EXPECT_EQ(prefs().getInt("money", -1), 0);
    EXPECT_EQ(prefs().getInt("unlockedlevel"), 1);
    EXPECT_EQ(prefs().getInt("c1"), 1);
    EXPECT_TRUE(prefs().hasKey("soundStatus"));
    EXPECT_TRUE(prefs().hasKey("controlUsed"));
    EXPECT_EQ(s.balance->text, "0000");
    EXPECT_FALSE(s.exitDialog->activeSelf());
    EXPECT_TRUE(s.privacy->activeSelf());
    EXPECT_FALSE(s.loading->activeSelf());

    // Levels count from 0 while "unlockedlevel" is a number of levels, so a value of 1 opens level
    // 0 alone. Level 1 therefore brings up the lock panel, and "CurrentLevel" stays unwritten.
    Level_Manager::levels = 1;
    s.menu->Onlevel_select();
    EXPECT_TRUE(s.lockPanel->activeSelf());
    EXPECT_EQ(prefs().getInt("CurrentLevel", -1), -1);
}

TEST_F(MenuControllerTest, StoredProgressIsKeptAndTheBalanceIsPadded) {
    struct Case {
        int money;
        const char* shown;
    };
    // The balance is padded with zeros to four digits after the sign, so 7 reads "0007" and -5
    // reads "-0005", while longer numbers pass unshortened. INT_MIN is listed because its positive
    // counterpart does not fit in an int, so padding must not negate it as one.
    for (const Case& c : std::vector<Case>{{7, "0007"},
                                           {250, "0250"},
                                           {12345, "12345"},
                                           {-5, "-0005"},
                                           {INT_MAX, "2147483647"},
                                           {INT_MIN, "-2147483648"}}) {
        prefs().setInt("money", c.money);
        // Any value other than the 1 written on a first run shows that start-up keeps existing
        // progress.
        prefs().setInt("unlockedlevel", 4);
        MenuScene s = buildMenu(*this, world());
        world().frame();
        EXPECT_EQ(s.balance->text, c.shown);
        EXPECT_EQ(prefs().getInt("unlockedlevel"), 4);
        world().destroy(s.menu->gameObject());
        world().frame();
    }
}

TEST_F(MenuControllerTest, LevelCursorWrapsOverFiveLevels) {
    MenuScene s = buildMenu(*this, world());
    struct Case {
        int from, step, to;
    };
    // The first two cases cross the ends: 4 + 1 gives 0, and 0 - 1 gives 4, where a plain
    // remainder in C++ would give -1. The other two are ordinary steps inside the range.
    const std::vector<Case> cases = {{4, 1, 0}, {0, -1, 4}, {2, 1, 3}, {3, -1, 2}};
    for (const Case& c : cases) {
        Level_Manager::levels = c.from;
        // Taken before the press, so the search below covers the lines of this step and not those
        // of earlier cases.
        std::size_t from = mark();
        s.menu->Level_Next(c.step);
        EXPECT_EQ(Level_Manager::levels, c.to) << c.from << " " << c.step;
        EXPECT_TRUE(logged(std::to_string(c.to) + "   " + std::to_string(c.step), from));
        // Exactly one highlight and one preview may be active, both at the new level. Checking all
        // five also catches an old one left on.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(s.pressed[static_cast<std::size_t>(i)]->activeSelf(), i == c.to);
            EXPECT_EQ(s.previews[static_cast<std::size_t>(i)]->activeSelf(), i == c.to);
        }
        EXPECT_EQ(s.menu->last_level, c.to);
    }
}

TEST_F(MenuControllerTest, UnlockedLevelsStartAndTheNextOneIsLocked) {
    prefs().setInt("unlockedlevel", 3);
    struct Case {
        int level;
        bool starts;
    };
    // With three levels unlocked, 0 to 2 start and 3 is the first locked one. Level 9 lies beyond
    // the five levels of the menu and is refused in the same way.
    for (const Case& c : std::vector<Case>{{0, true}, {2, true}, {3, false}, {9, false}}) {
        MenuScene s = buildMenu(*this, world());
        // Sets the scene by hand as if level selection were open and no load had begun, so a
        // closed panel 1 afterwards can only come from the selection.
        s.panels[0]->setActive(false);
        s.panels[1]->setActive(true);
        s.loading->setActive(false);
        // The earlier cases store 0 and 2 here. Without the delete, the locked cases would read
        // that leftover instead of -1.
        prefs().deleteKey("CurrentLevel");
        Level_Manager::levels = c.level;
        s.menu->Onlevel_select();
        EXPECT_EQ(s.lockPanel->activeSelf(), !c.starts) << c.level;
        EXPECT_EQ(s.loading->activeSelf(), c.starts) << c.level;
        EXPECT_EQ(s.panels[1]->activeSelf(), !c.starts) << c.level;
        // The level is stored before the load has even begun to take effect.
        EXPECT_EQ(prefs().getInt("CurrentLevel", -1), c.starts ? c.level : -1) << c.level;
        // The load operation exists only for a level that starts, so a null pointer shows that a
        // locked level began no load.
        EXPECT_EQ(s.menu->async != nullptr, c.starts) << c.level;
        world().destroy(s.menu->gameObject());
        world().frame();
    }
}

TEST_F(MenuControllerTest, ANegativeLevelIsIgnored) {
    MenuScene s = buildMenu(*this, world());
    // A negative level is below every unlocked count, so a check of the upper limit alone would
    // let it start. Neither the lock panel nor the loading screen may react.
    Level_Manager::levels = -1;
    s.menu->Onlevel_select();
    EXPECT_FALSE(s.lockPanel->activeSelf());
    EXPECT_FALSE(s.loading->activeSelf());
    EXPECT_FALSE(prefs().hasKey("CurrentLevel"));
}

TEST_F(MenuControllerTest, PanelsMoveAsTheStateTableSays) {
    prefs().setInt("c2", 1);
    prefs().setInt("w1", 1);
    MenuScene s = buildMenu(*this, world());
    UI_Handler& m = *s.menu;
    // The list holds the indexes of the panels active after the step: 0 is the opening panel, 1
    // level selection, 2 vehicles, 3 weapons and 5 settings. Steps run on one scene, each starting
    // where the previous one ended, so their order matters.
    struct Step {
        const char* what;
        void (*act)(UI_Handler&);
        std::vector<int> shown;
    };
    const std::vector<Step> steps = {
        {"play", [](UI_Handler& h) { h.OnPlayClicked(0); }, {1}},
        {"back", [](UI_Handler& h) { h.OnBackLevelClicked(); }, {0}},
        {"vehicles", [](UI_Handler& h) { h.OnShipNavigation(); }, {2}},
        {"weapons", [](UI_Handler& h) { h.OnCharacterSelect(); }, {3}},
        {"weapons back", [](UI_Handler& h) { h.OnBack_Weapon_Clicked(); }, {2}},
        {"vehicle chosen", [](UI_Handler& h) { h.OnShipSelect(); }, {1}},
        {"back again", [](UI_Handler& h) { h.OnBackLevelClicked(); }, {0}},
        {"vehicles again", [](UI_Handler& h) { h.OnShipNavigation(); }, {2}},
        {"vehicles back", [](UI_Handler& h) { h.OnBack_Character_Clicked(); }, {0}},
        {"settings", [](UI_Handler& h) { h.OnSettingOpen(); }, {5}},
        {"settings back", [](UI_Handler& h) { h.OnSettingBack(); }, {0}},
    };
    for (const Step& step : steps) {
        step.act(m);
        EXPECT_EQ(shownPanels(s), step.shown) << step.what;
    }
    // The last step returned to panel 0, where the privacy item is visible again. Leaving through
    // play must hide it.
    EXPECT_TRUE(s.privacy->activeSelf());
    m.OnPlayClicked(0);
    EXPECT_FALSE(s.privacy->activeSelf());
}

TEST_F(MenuControllerTest, LevelSelectionOpensDirectlyWhenAsked) {
    // The flag is set before the build because the menu reads it while opening. Opening also
    // clears it, so the request does not carry over to a later menu.
    Level_Manager::levelslection = true;
    MenuScene s = buildMenu(*this, world());
    EXPECT_EQ(shownPanels(s), std::vector<int>{1});
    EXPECT_FALSE(Level_Manager::levelslection);
}

TEST_F(MenuControllerTest, VehicleCursorWrapsAndRemembersTheLastUnlockedVehicle) {
    prefs().setInt("c3", 1);
    MenuScene s = buildMenu(*this, world());
    UI_Handler& m = *s.menu;
    // Two values are tracked. The vehicle cursor visits all four vehicles, locked ones too, while
    // shipIndex follows only onto unlocked ones. From 2, next moves the cursor to 3 but leaves
    // shipIndex at 2, and another next wraps to 0 and sets both.
    struct Step {
        bool next;
        int vehicle;
        int shipIndex;
    };
    // Unlocked: 0 (c1 from the first start) and 2.
    const std::vector<Step> steps = {{true, 1, 0}, {true, 2, 2},  {true, 3, 2},
                                     {true, 0, 0}, {false, 3, 0}, {false, 2, 2}};
    for (const Step& step : steps) {
        step.next ? m.NextShip() : m.PrevShip();
        EXPECT_EQ(Level_Manager::vehicle, step.vehicle);
        EXPECT_EQ(m.shipIndex, step.shipIndex);
    }
    m.NextShip();  // 3, locked.
    m.OnShipNavigation();
    // Choosing a locked vehicle raises the same notice object that locked characters use, and the
    // vehicle panel stays open.
    m.OnShipSelect();
    EXPECT_TRUE(s.characterLock->activeSelf());
    EXPECT_EQ(shownPanels(s), std::vector<int>{2});
    // Going back returns the cursor from the locked 3 to the remembered 2, so a vehicle that was
    // only looked at is not kept as the choice.
    m.OnBack_Character_Clicked();
    EXPECT_EQ(Level_Manager::vehicle, 2);
    EXPECT_EQ(shownPanels(s), std::vector<int>{0});
}

TEST_F(MenuControllerTest, LockedCharacterAndWeaponHideTheirDisplayUntilTheNoticeCloses) {
    MenuScene s = buildMenu(*this, world());
    UI_Handler& m = *s.menu;
    m.OnShipNavigation();
    Level_Manager::character = 1;  // "c2" is locked.
    m.OnCharacterSelect();
    EXPECT_TRUE(s.characterLock->activeSelf());
    EXPECT_FALSE(s.soldierCharacter->activeSelf());
    // The notice to close is passed in, and closing it also brings back the display that was
    // hidden behind it.
    m.OnOk_Click(s.characterLock);
    EXPECT_FALSE(s.characterLock->activeSelf());
    EXPECT_TRUE(s.soldierCharacter->activeSelf());

    // Back to the character whose key the first start creates, so the same button now leads on to
    // the weapon panel.
    Level_Manager::character = 0;
    m.OnCharacterSelect();
    EXPECT_EQ(shownPanels(s), std::vector<int>{3});
    EXPECT_TRUE(s.soldierWeapon->activeSelf());
    m.OnWeaponSelect();  // "w1" was never unlocked.
    EXPECT_TRUE(s.weaponLock->activeSelf());
    EXPECT_FALSE(s.soldierWeapon->activeSelf());
    EXPECT_FALSE(s.loading->activeSelf());
    m.OnOk_Click(s.weaponLock);
    EXPECT_TRUE(s.soldierWeapon->activeSelf());

    // The unlock is written while the menu is open, and the next press accepts it. The lock must
    // therefore be read at the press, not remembered from the build.
    prefs().setInt("w1", 1);
    m.OnWeaponSelect();
    EXPECT_TRUE(s.loading->activeSelf());
    EXPECT_FALSE(s.panels[3]->activeSelf());
}

TEST_F(MenuControllerTest, SoundToggleFromFullVolumeMutesAndStaysMuted) {
    MenuScene s = buildMenu(*this, world());
    // The toggle's direction depends on the current volume, so the test stops here if an earlier
    // state left it lower.
    ASSERT_EQ(AudioListener::volume, 1.0f);
    s.menu->ToggleSound();
    EXPECT_EQ(AudioListener::volume, 0.0f);
    EXPECT_EQ(s.soundSlider->value(), 0.0f);
    // The stored value is 1 for muted and 0 for audible.
    EXPECT_EQ(prefs().getInt("soundStatus"), 1);
    EXPECT_TRUE(s.soundOff->activeSelf());
    EXPECT_FALSE(s.soundOn->activeSelf());
    // The mute has to outlast the press, so a few frames run to catch an update that would raise
    // the volume again.
    world().runFrames(3);
    EXPECT_EQ(AudioListener::volume, 0.0f);

    s.menu->ToggleSound();
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(prefs().getInt("soundStatus"), 0);
    EXPECT_TRUE(s.soundOn->activeSelf());
    EXPECT_FALSE(s.soundOff->activeSelf());
}

TEST_F(MenuControllerTest, SteeringTogglesSwapPicturesAndStoreTheChoice) {
    MenuScene s = buildMenu(*this, world());
    std::size_t from = mark();
    // "controlUsed" holds 1 for tilt and 0 for drag. The log line names the drag picture first and
    // the tilt picture second, whichever was pressed.
    s.menu->ToggleTilt();
    EXPECT_EQ(prefs().getInt("controlUsed"), 1);
    EXPECT_TRUE(logged("Tilt Pressed drag_off tilt_on", from));
    s.menu->ToggleDrag();
    EXPECT_EQ(prefs().getInt("controlUsed"), 0);
    EXPECT_EQ(s.drag->sprite, "drag_on");
    EXPECT_EQ(s.tilt->sprite, "tilt_off");
    EXPECT_TRUE(logged("Drag Pressed drag_on tilt_off", from));
    // The chosen steering also shows as a tint: green for the chosen one, grey for the other.
    const Color chosen = s.drag->color, other = s.tilt->color;
    EXPECT_GT(chosen.g, other.g + 0.1f);
    s.menu->ToggleTilt();
    // Both tints were copied before this press, so the comparison shows the same two colours
    // changing places.
    EXPECT_EQ(s.tilt->color, chosen);
    EXPECT_EQ(s.drag->color, other);
}

// The settings open on the stored steering choice: its picture, the chosen tint and a tick on
// its label, whatever the scene authored (here the opposite of a fresh start's drag).
TEST_F(MenuControllerTest, SteeringShowsTheStoredChoiceFromTheStart) {
    struct Case {
        int stored;
        const char *drag, *tilt;
    };
    for (const Case& c : {Case{0, "drag_on", "tilt_off"}, Case{1, "drag_off", "tilt_on"}}) {
        SCOPED_TRACE(c.stored);
        prefs().setInt("controlUsed", c.stored);
        MenuScene s = buildMenu(*this, world());
        EXPECT_EQ(s.drag->sprite, c.drag);
        EXPECT_EQ(s.tilt->sprite, c.tilt);
        // Picks the picture that belongs to the stored number, so one green comparison serves both
        // cases.
        const Image& chosen = c.stored == 1 ? *s.tilt : *s.drag;
        const Image& other = c.stored == 1 ? *s.drag : *s.tilt;
        EXPECT_GT(chosen.color.g, other.color.g + 0.1f);
        EXPECT_EQ(prefs().getInt("controlUsed"), c.stored) << "showing stores nothing";
    }
}

TEST_F(MenuControllerTest, TheChosenSteeringLabelCarriesATick) {
    MenuScene s = buildMenu(*this, world());
    Text& drag = object("Label", &s.drag->gameObject()).addComponent<Text>();
    Text& tilt = object("Label", &s.tilt->gameObject()).addComponent<Text>();
    drag.text = "Drag";
    tilt.text = "Tilt";
    // The tick goes in front of the label's own text and must come off again when the choice
    // moves, leaving the original wording.
    s.menu->ToggleTilt();
    EXPECT_EQ(tilt.text, "\u2713 Tilt");
    EXPECT_EQ(drag.text, "Drag");
    s.menu->ToggleTilt();
    EXPECT_EQ(tilt.text, "\u2713 Tilt") << "one tick however often it is pressed";
    s.menu->ToggleDrag();
    EXPECT_EQ(drag.text, "\u2713 Drag");
    EXPECT_EQ(tilt.text, "Tilt");
}

TEST_F(MenuControllerTest, ExitCancelledHidesTheDialogAndReportsEachStep) {
    MenuScene s = buildMenu(*this, world());
    std::size_t from = mark();
    s.menu->OnExitClick();
    EXPECT_TRUE(s.exitDialog->activeSelf());
    EXPECT_TRUE(logged("In exit", from));
    EXPECT_TRUE(logged("Analytics: level_started_OnExit_MainMenu", from));
    s.menu->OnNo();
    EXPECT_FALSE(s.exitDialog->activeSelf());
    EXPECT_TRUE(logged("Analytics: level_started_OnExit_No", from));
    // Refusing must leave the quit flag down. Accepting only raises this static flag, which lets
    // the test carry on and read it.
    EXPECT_FALSE(UI_Handler::quitRequested);
    s.menu->OnYes();
    EXPECT_TRUE(logged("Analytics: level_started_OnExit_Yes", from));
    EXPECT_TRUE(UI_Handler::quitRequested);
}

TEST_F(MenuControllerTest, StoreLinksAreOpenedThroughTheDevice) {
    MenuScene s = buildMenu(*this, world());
    s.menu->OnMoreApps();
    s.menu->OnRateUs();
    const auto& urls = world().device().openedUrls();
    ASSERT_EQ(urls.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of each address is left open.
    EXPECT_EQ(urls[0].rfind("market://search?q=pub:", 0), 0u) << urls[0];
    EXPECT_EQ(urls[1].rfind("market://details?id=", 0), 0u) << urls[1];
}

// Frames from the load's start until each bar is next visited, and when activation is allowed.
TEST_F(MenuControllerTest, ThreeLoadingBarsFillInTurnAndActivationWaitsForBarZero) {
    MenuScene s = buildMenu(*this, world(), 3);
    s.menu->LoadLevel();
    ASSERT_NE(s.menu->async, nullptr);
    EXPECT_FALSE(s.menu->async->allowSceneActivation);
    std::vector<std::vector<float>> seen;
    for (int f = 0; f < 7; ++f) {
        world().frame();
        seen.push_back({s.bars[0]->value(), s.bars[1]->value(), s.bars[2]->value()});
    }
    // A visit adds 15 units per second of frame time, which is 0.25 for a frame of a sixtieth of a
    // second.
    const float step = 15.0f / 60.0f;
    // One row per frame. Only one bar advances in a frame, in the order 0, 1, 2, so bar 0 moves
    // again in the fourth.
    const std::vector<std::vector<float>> expected = {{step, 0, 0},
                                                      {step, step, 0},
                                                      {step, step, step},
                                                      {2 * step, step, step},
                                                      {2 * step, 2 * step, step},
                                                      {2 * step, 2 * step, 2 * step},
                                                      {3 * step, 2 * step, 2 * step}};
    for (std::size_t f = 0; f < expected.size(); ++f)
        for (std::size_t b = 0; b < 3; ++b)
            EXPECT_NEAR(seen[f][b], expected[f][b], 1e-4) << "frame " << f << " bar " << b;

    // Seven frames have already run above, so the count starts there to measure from the start of
    // the load. The limit of 2000 ends the loop if activation is never allowed.
    int frames = 7;
    while (!s.menu->async->allowSceneActivation && frames < 2000) {
        world().frame();
        ++frames;
    }
    // After 392 visits the bar stands at 392 × 0.25 = 98, which is not above the limit, so one
    // more visit is needed. That is the 1177th frame. Bars 1 and 2 take the next two, and
    // activation is allowed in the 1180th.
    EXPECT_GT(s.bars[0]->value(), 98.0f);
    // Bar 0 passes 98 on its 393rd visit (frame 3 × 392); the check follows the third bar.
    EXPECT_EQ(frames, 3 * 393 + 1);
    // Allowing activation does not switch scenes at once, so a few frames pass before the new
    // scene is checked.
    world().runFrames(4);
    EXPECT_EQ(world().activeScene()->name(), "GamePlay");
}

}  // namespace
}  // namespace fw::test
