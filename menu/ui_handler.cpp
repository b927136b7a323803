/*
 * Moves the menu between its numbered panels: 0 is the main menu, 1 the levels, 2 the vehicles or
 * characters and 3 the weapons. Button handlers switch panels and change the selection held in
 * Level_Manager, which other menu components also use. Preferences decide what is unlocked and are
 * read again at each check, so a purchase counts at once. onUpdate carries the balance, camera and
 * sound setting to the screen and speakers every frame.
 */
#include "menu/ui_handler.h"

#include "ads/analytics/custom_analytics.h"
#include "gameplay/level/level_manager.h"
#include "menu/menu_camera.h"
#include "platform/base/four_digits.h"
#include "platform/core/audio/audio_listener.h"
#include "platform/core/register.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/slider.h"
#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "presentation/camera/camera_controller.h"

FW_REGISTER(UI_Handler, "UI_Handler") {
    r.field("UI", &UI_Handler::UI);
    r.field("moneyText", &UI_Handler::moneyText);
    r.field("LevelImages", &UI_Handler::LevelImages);
    r.field("pressedImages", &UI_Handler::pressedImages);
    r.field("cameraTransform", &UI_Handler::cameraTransform);
    r.field("shipsPositions", &UI_Handler::shipsPositions);
    r.field("distance", &UI_Handler::distance);
    r.field("soldierCharacter", &UI_Handler::soldierCharacter);
    r.field("soldierWeapon", &UI_Handler::soldierWeapon);
    r.field("soundOn", &UI_Handler::soundOn);
    r.field("soundOff", &UI_Handler::soundOff);
    r.field("soundSlider", &UI_Handler::soundSlider);
    r.field("Drag", &UI_Handler::Drag);
    r.field("Tilt", &UI_Handler::Tilt);
    r.field("DragOn", &UI_Handler::DragOn);
    r.field("DragOff", &UI_Handler::DragOff);
    r.field("TiltOn", &UI_Handler::TiltOn);
    r.field("TiltOff", &UI_Handler::TiltOff);
    r.field("loadingImage", &UI_Handler::loadingImage);
    r.field("loadingSlider", &UI_Handler::loadingSlider);
    r.field("exitDialog", &UI_Handler::exitDialog);
    r.field("privacyBTN", &UI_Handler::privacyBTN);
    r.field("lockPanel", &UI_Handler::lockPanel);
    r.field("characterLockPanel", &UI_Handler::characterLockPanel);
    r.field("weaponlockPanel", &UI_Handler::weaponlockPanel);
    r.field("shipIndex", &UI_Handler::shipIndex);
    r.field("last_level", &UI_Handler::last_level);
    r.op("OnPlayClicked", &UI_Handler::OnPlayClicked);
    r.op("OnBackLevelClicked", &UI_Handler::OnBackLevelClicked);
    r.op("Level_Next", &UI_Handler::Level_Next);
    r.op("Onlevel_click", &UI_Handler::Onlevel_click);
    r.op("Onlevel_select", &UI_Handler::Onlevel_select);
    r.op("OnShipNavigation", &UI_Handler::OnShipNavigation);
    r.op("NextShip", &UI_Handler::NextShip);
    r.op("PrevShip", &UI_Handler::PrevShip);
    r.op("OnShipSelect", &UI_Handler::OnShipSelect);
    r.op("OnBack_Character_Clicked", &UI_Handler::OnBack_Character_Clicked);
    r.op("OnCharacterSelect", &UI_Handler::OnCharacterSelect);
    r.op("OnBack_Weapon_Clicked", &UI_Handler::OnBack_Weapon_Clicked);
    r.op("OnWeaponSelect", &UI_Handler::OnWeaponSelect);
    r.op("OnOk_Click", &UI_Handler::OnOk_Click);
    r.op("OnOk_Click_Car", &UI_Handler::OnOk_Click_Car);
    r.op("OnSettingOpen", &UI_Handler::OnSettingOpen);
    r.op("OnSettingBack", &UI_Handler::OnSettingBack);
    r.op("ToggleSound", &UI_Handler::ToggleSound);
    r.op("ToggleDrag", &UI_Handler::ToggleDrag);
    r.op("ToggleTilt", &UI_Handler::ToggleTilt);
    r.op("OnExitClick", &UI_Handler::OnExitClick);
    r.op("OnYes", &UI_Handler::OnYes);
    r.op("OnNo", &UI_Handler::OnNo);
    r.op("OnMoreApps", &UI_Handler::OnMoreApps);
    r.op("OnRateUs", &UI_Handler::OnRateUs);
    r.op("LoadLevel", &UI_Handler::LoadLevel);
    r.routine("LoadAsyncScene", &UI_Handler::LoadAsyncScene);
    r.staticField("UnlockedLevels", &UI_Handler::UnlockedLevels);
    r.staticField("UnlockedCharacters", &UI_Handler::UnlockedCharacters);
    r.staticField("UnlockedWeapons", &UI_Handler::UnlockedWeapons);
    r.staticField("controlUsed", &UI_Handler::controlUsed);
    r.staticField("quitRequested", &UI_Handler::quitRequested);
    r.classState("instance", &UI_Handler::instance);
}

// Returns the cached handler while it is alive, otherwise searches the current world and caches
// the result. A failed search caches null, so the next call searches again; without a world the
// result is null.
UI_Handler* UI_Handler::Instance() {
    if (UI_Handler* live = instance.get()) return live;
    fw::World* w = fw::World::currentOrNull();
    UI_Handler* found = w ? w->findObjectOfType<UI_Handler>() : nullptr;
    instance = found;
    return found;
}

// An index past the end of `UI` is ignored, so a scene may have fewer panels.
void UI_Handler::showPanel(std::size_t index, bool show) {
    if (index < UI.size()) setActive(UI[index], show);
}

// The list holds preference keys, one per vehicle. An index outside it counts as locked, and only
// a stored 1 counts as unlocked.
bool UI_Handler::VehicleUnlocked(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= UnlockedCharacters.size()) return false;
    return world().prefs().getInt(UnlockedCharacters[static_cast<std::size_t>(index)]) == 1;
}

void UI_Handler::onCreate() {
    instance = this;
    fw::GameObject* camera = cameraTransform.get();
    cameraController = camera ? camera->getComponent<CameraController>() : nullptr;
}

void UI_Handler::onStart() {
    fw::World& w = world();
    fw::Preferences& prefs = w.prefs();
    w.setTimeScale(1);
    // The default of -1 tells a missing balance from an empty one: a new player gets a stored 0,
    // and an existing balance is left alone.
    if (prefs.getInt(Level_Manager::money, -1) == -1) prefs.setInt(Level_Manager::money, 0);
    setActive(exitDialog, false);
    setActive(privacyBTN, true);
    setActive(loadingImage, false);
    // The stored number is a count, so at least 1 keeps level 0 playable. The first vehicle is
    // likewise always owned.
    if (prefs.getInt(UnlockedLevels) == 0) prefs.setInt(UnlockedLevels, 1);
    if (prefs.getInt(UnlockedCharacters[0]) == 0) prefs.setInt(UnlockedCharacters[0], 1);
    if (prefs.getInt(Level_Manager::isSound_Disable) == 0)
        prefs.setInt(Level_Manager::isSound_Disable, 0);
    if (prefs.getInt(controlUsed) == 0) prefs.setInt(controlUsed, 0);
    showSteering(prefs.getInt(controlUsed) == 1);
    // A one-time request to open on the level panel, cleared once used. It comes after the privacy
    // button is shown above, because OnPlayClicked hides that button again.
    if (Level_Manager::levelslection) {
        OnPlayClicked(0);
        Level_Manager::levelslection = false;
    }
}

void UI_Handler::onUpdate() {
    fw::World& w = world();
    // Read from the preferences each frame, so the texts follow any change without being notified.
    std::string balance = fw::fourDigits(w.prefs().getInt(Level_Manager::money));
    for (const auto& ref : moneyText)
        if (fw::Text* text = ref.get()) text->text = balance;

    fw::GameObject* camera = cameraTransform.get();
    CameraController* controller = cameraController.get();
    std::size_t v = static_cast<std::size_t>(Level_Manager::vehicle);
    // The sign is tested first: a negative vehicle cast to an unsigned index would be huge.
    // Without a valid position the camera is left alone.
    fw::GameObject* position = Level_Manager::vehicle >= 0 && v < shipsPositions.size()
                                   ? shipsPositions[v].get()
                                   : nullptr;
    if (camera && controller && position) {
        float dt = static_cast<float>(w.time().deltaTime);
        // While `distance` exceeds the orbit distance the controller is switched off so that it
        // does not compete with the flight; otherwise it is switched on and given the vehicle to
        // orbit.
        if (distance > controller->orbitSettings.distance) {
            controller->setEnabled(false);
            targetRotation = FlyCameraTowards(camera->transform(), position->transform().position(),
                                              200 * dt, 3 * dt);
        } else {
            controller->setEnabled(true);
            controller->target = position;
        }
    }

    // A stored 1 mutes everything. The volume belongs to the listener class, not to one object,
    // and is set again each frame, so a changed preference takes effect on the next update.
    fw::AudioListener::volume = w.prefs().getInt(Level_Manager::isSound_Disable) == 1 ? 0.0f : 1.0f;
}

// The argument is ignored; onStart passes 0 when it opens the levels directly.
void UI_Handler::OnPlayClicked(int) {
    showPanel(0, false);
    showPanel(1, true);
    setActive(privacyBTN, false);
    CustomAnalytics::logLevelStarted("OnPlay", "MainMenu");
}

void UI_Handler::OnBackLevelClicked() {
    showPanel(1, false);
    showPanel(0, true);
    setActive(privacyBTN, true);
    CustomAnalytics::logLevelStarted("levelBackBtn", "levelSelection");
}

// Wraps at both ends: a step of 1 from the last level gives 0, and -1 from 0 gives the last. The
// correction is applied once, so a step must be smaller than kLevelCursorLevels.
void UI_Handler::Level_Next(int step) {
    int level = step + Level_Manager::levels;
    if (level >= kLevelCursorLevels)
        level -= kLevelCursorLevels;
    else if (level < 0)
        level += kLevelCursorLevels;
    world().log().info(std::to_string(level) + "   " + std::to_string(step));
    Onlevel_click(level);
}

// Activates the images at the chosen index and deactivates the rest; an index beyond a list turns
// that whole list off.
void UI_Handler::Onlevel_click(int level) {
    Level_Manager::levels = level;
    for (std::size_t i = 0; i < pressedImages.size(); ++i)
        setActive(pressedImages[i], static_cast<int>(i) == level);
    for (std::size_t i = 0; i < LevelImages.size(); ++i)
        setActive(LevelImages[i], static_cast<int>(i) == level);
    last_level = level;
}

void UI_Handler::Onlevel_select() {
    fw::Preferences& prefs = world().prefs();
    int level = Level_Manager::levels;
    // Compares a zero-based index with a count: with 3 unlocked, levels 0 to 2 pass and level 3
    // opens the lock panel.
    if (level >= prefs.getInt(UnlockedLevels)) {
        setActive(lockPanel, true);
        return;
    }
    if (level < 0) return;
    showPanel(1, false);
    world().log().info("level" + std::to_string(level));
    // Stored before LoadLevel and the analytics call, so both run with the new choice in place.
    prefs.setInt("CurrentLevel", level);
    LoadLevel();
    CustomAnalytics::logLevelStarted("LevelSelection", storedCurrentLevel());
}

void UI_Handler::OnShipNavigation() {
    showPanel(0, false);
    showPanel(2, true);
}

// Locked vehicles can be viewed, but `shipIndex` records only unlocked ones. Going from unlocked 0
// to locked 1 sets `vehicle` to 1 and leaves `shipIndex` at 0 as the one to return to.
void UI_Handler::NextShip() {
    int count = static_cast<int>(shipsPositions.size());
    Level_Manager::vehicle += 1;
    if (Level_Manager::vehicle >= count) Level_Manager::vehicle -= count;
    if (VehicleUnlocked(Level_Manager::vehicle)) shipIndex = Level_Manager::vehicle;
}

void UI_Handler::PrevShip() {
    int count = static_cast<int>(shipsPositions.size());
    Level_Manager::vehicle -= 1;
    // With 4 positions, vehicle 0 becomes -1 and then 3.
    if (Level_Manager::vehicle < 0) Level_Manager::vehicle += count;
    if (VehicleUnlocked(Level_Manager::vehicle)) shipIndex = Level_Manager::vehicle;
}

void UI_Handler::OnShipSelect() {
    if (!VehicleUnlocked(Level_Manager::vehicle)) {
        setActive(characterLockPanel, true);
        return;
    }
    // Needed although navigation also records it: a vehicle bought while in view was still locked
    // when the player reached it.
    shipIndex = Level_Manager::vehicle;
    showPanel(2, false);
    showPanel(1, true);
}

void UI_Handler::OnBack_Character_Clicked() {
    // Leaving while viewing a locked vehicle restores the last unlocked one, so the selection
    // never stays on a vehicle the player lacks.
    if (!VehicleUnlocked(Level_Manager::vehicle)) Level_Manager::vehicle = shipIndex;
    showPanel(2, false);
    showPanel(0, true);
}

// Checks the character index against the same key list as the vehicles. If locked, the character
// model is hidden while the lock panel is up, and OnOk_Click brings it back.
void UI_Handler::OnCharacterSelect() {
    if (VehicleUnlocked(Level_Manager::character)) {
        showPanel(2, false);
        showPanel(3, true);
        setActive(soldierWeapon, true);
    } else {
        setActive(characterLockPanel, true);
        setActive(soldierCharacter, false);
    }
}

void UI_Handler::OnWeaponSelect() {
    int w = Level_Manager::weapons;
    // The bounds are tested before the key is looked up, so an index outside the list counts as
    // locked.
    bool unlocked = w >= 0 && static_cast<std::size_t>(w) < UnlockedWeapons.size() &&
                    world().prefs().getInt(UnlockedWeapons[static_cast<std::size_t>(w)]) == 1;
    if (unlocked) {
        showPanel(3, false);
        setActive(soldierWeapon, false);
        LoadLevel();
    } else {
        // The weapon model is hidden behind the lock panel; OnOk_Click shows it again because
        // panel 3 stays open.
        setActive(soldierWeapon, false);
        setActive(weaponlockPanel, true);
    }
}

void UI_Handler::OnBack_Weapon_Clicked() {
    showPanel(3, false);
    showPanel(2, true);
    setActive(soldierCharacter, true);
}

// Closes a dialog and restores the model belonging to whichever panel is still open beneath it:
// the character for panel 2, the weapon for panel 3. The size checks allow for scenes without
// those panels.
void UI_Handler::OnOk_Click(fw::ObjectRef ok) {
    setActive(ok, false);
    if (UI.size() > 2 && fw::activeInHierarchy(UI[2])) setActive(soldierCharacter, true);
    if (UI.size() > 3 && fw::activeInHierarchy(UI[3])) setActive(soldierWeapon, true);
}

// Only closes the dialog; unlike OnOk_Click it leaves the soldier models as they are.
void UI_Handler::OnOk_Click_Car(fw::ObjectRef ok) {
    setActive(ok, false);
}
