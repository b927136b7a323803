#pragma once
// The controller of the "MainMenu" scene. It shows one menu panel at a time (UI entries: 0 main,
// 1 level selection, 2 vehicle selection, 3 weapon selection, 5 settings), keeps the saved
// progress in the stored preferences, enforces the level and vehicle locks, flies the menu
// camera to the selected vehicle, and starts "GamePlay" behind a loading screen whose bars fill
// at a fixed pace. The selection itself lives in Level_Manager's class-wide fields.
//
// Sections of the sources: ui_handler.cpp (start, frame, panels, levels, vehicles),
// ui_handler_settings.cpp (settings, exit dialog, links), ui_handler_loading.cpp (the loading
// routine).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/async_operation.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace fw {
class Image;
class Slider;
class Text;
}  // namespace fw
class CameraController;

class UI_Handler : public fw::Component {
  public:
    // --- class-wide ---
    static inline std::string UnlockedLevels = "unlockedlevel";
    static inline std::vector<std::string> UnlockedCharacters = {"c1", "c2", "c3", "c4"};
    static inline std::vector<std::string> UnlockedWeapons = {"w1", "w2", "w3", "w4"};
    static inline std::string controlUsed = "controlUsed";
    static inline fw::Ref<UI_Handler> instance;
    // Set when the player confirmed leaving the game; the window closes on it.
    static inline bool quitRequested = false;

    static constexpr int kLevelCursorLevels = 5;  // The level cursor wraps over this many.
    static constexpr float kBarFillRate = 15;     // Loading-bar units per second.

    // The live controller: `instance`, or the first one in the loaded scenes when it is empty.
    static UI_Handler* Instance();

    // --- scene references ---
    std::vector<fw::ObjectRef> UI;
    std::vector<fw::Ref<fw::Text>> moneyText;
    std::vector<fw::ObjectRef> LevelImages;
    std::vector<fw::ObjectRef> pressedImages;
    fw::ObjectRef cameraTransform;
    std::vector<fw::ObjectRef> shipsPositions;
    float distance = 0;
    fw::ObjectRef soldierCharacter;
    fw::ObjectRef soldierWeapon;
    fw::ObjectRef soundOn;
    fw::ObjectRef soundOff;
    fw::Ref<fw::Slider> soundSlider;
    fw::Ref<fw::Image> Drag;
    fw::Ref<fw::Image> Tilt;
    std::string DragOn, DragOff, TiltOn, TiltOff;  // Sprite names.
    fw::ObjectRef loadingImage;
    std::vector<fw::Ref<fw::Slider>> loadingSlider;  // Bars of 0..100.
    fw::ObjectRef exitDialog;
    fw::ObjectRef privacyBTN;
    fw::ObjectRef lockPanel;
    fw::ObjectRef characterLockPanel;
    fw::ObjectRef weaponlockPanel;

    // --- own state ---
    fw::Ref<CameraController> cameraController;
    int shipIndex = 0;  // The last unlocked vehicle looked at or selected.
    fw::Quat targetRotation;
    std::shared_ptr<fw::AsyncOperation> async;  // The running load of "GamePlay".
    int last_level = 0;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // Panels and the level cursor.
    void OnPlayClicked(int ignored);  // Main → level selection.
    void OnBackLevelClicked();        // Level selection → main.
    void Level_Next(int step);        // Cursor ± step, wrapping over five levels.
    void Onlevel_click(int level);    // Puts the cursor on `level`.
    void Onlevel_select();            // Starts the level under the cursor, or shows lockPanel.

    // Vehicles, characters, weapons.
    void OnShipNavigation();  // Main → vehicle selection.
    void NextShip();
    void PrevShip();
    void OnShipSelect();              // Vehicle selection → level selection when unlocked.
    void OnBack_Character_Clicked();  // Vehicle selection → main, leaving a locked vehicle.
    void OnCharacterSelect();
    void OnBack_Weapon_Clicked();
    void OnWeaponSelect();                  // Loads the level when the weapon is unlocked.
    void OnOk_Click(fw::ObjectRef ok);      // Hides the notice, shows the panel's display again.
    void OnOk_Click_Car(fw::ObjectRef ok);  // Hides the notice.

    // Settings, exit dialog and links (ui_handler_settings.cpp).
    void OnSettingOpen();
    void OnSettingBack();
    void ToggleSound();
    void ToggleDrag();
    void ToggleTilt();
    void OnExitClick();
    void OnYes();
    void OnNo();
    void OnMoreApps();
    void OnRateUs();

    // Shows the loading screen and starts LoadAsyncScene (ui_handler_loading.cpp).
    void LoadLevel();
    fw::Routine LoadAsyncScene();

    // Whether vehicle `index` is unlocked ("c" + (index + 1) holds 1).
    bool VehicleUnlocked(int index) const;

  private:
    void showPanel(std::size_t index, bool show);
    // The steering pictures as the stored choice says, without storing or logging anything.
    void showSteering(bool tilt);
};
