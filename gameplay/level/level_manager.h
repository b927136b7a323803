#pragma once
// The central component of the gameplay scene. It owns the class-wide level state that the
// main menu fills before it loads the scene (which level, which vehicle, the names of the
// preference keys menu and gameplay share) and, when the scene is created, switches on the
// chosen level's environment and lighting and gives the player the first vehicle. During play
// it serves the level scripts, the machinery and the guidance triggers: level end, objective
// and tutorial banners with a typing animation, fades, vehicle switching, directional arrows,
// damage numbers and the implement command.
//
// Initialisation runs in onCreate, so it is done before any component's first frame (every
// component of a loaded scene is created before any starts). It also prepares the damage
// number copy (Load_CanvasPrefabs) so ShowDamageOnCanvas works from the first frame.
//
// Authoring faults are reported once, at initialisation, as one error line naming this object
// and the field, e.g. "Level_Manager 'GamePlay/LevelManager': env_Objects[7]: missing
// EnvObject": an env_Objects list without an entry for the level index in play, an entry without
// EnvObject, a playerTools list without an implement for each of its six slots, an empty
// playerVehicles list or a vehicle without the vehicle kit's controller. Play goes on; each
// operation that needs a missing piece logs an error and does nothing.
//
// Banner texts: an empty string counts as absent.

#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/level/enemy_type.h"
#include "gameplay/level/level_objects.h"
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/render/camera.h"
#include "platform/core/routine.h"
#include "platform/core/value.h"
#include "presentation/audio/audio_manager.h"

class DirectionalArrow;

class Level_Manager : public fw::Component {
  public:
    // --- class-wide level state, shared with the main menu ---
    // Number of levels of the level table in play (level_table.h); set at each initialisation.
    static std::int32_t Total_Levels;
    static inline std::int32_t levels = 0;   // Current level index, 0-based.
    static inline std::int32_t vehicle = 0;  // Index into playerVehicles of the driven vehicle.
    static inline std::int32_t character = 0;
    static inline std::int32_t weapons = 0;
    static inline float time = 0;  // Seconds left on the level clock.
    static inline bool levelslection = false;
    // Names of stored-preference keys.
    static inline std::string isSound_Disable = "soundStatus";  // int: 1 sound off.
    static inline std::string money = "money";                  // int: coin total.
    static inline std::string rateus = "rateus";                // int.
    static inline std::string isRated = "israted";              // "yes" or "no".
    static inline fw::Ref<Level_Manager> _instance;
    // The ambient light of the level being played (from its LightSettings).
    static inline fw::Color ambientSkyColor{0.5f, 0.5f, 0.5f, 1};
    static inline fw::Color ambientEquatorColor{0.4f, 0.4f, 0.4f, 1};
    static inline fw::Color ambientGroundColor{0.2f, 0.2f, 0.2f, 1};

    static constexpr double kBannerStep = 3;         // Seconds between banner steps.
    static constexpr double kTypingInterval = 0.09;  // Seconds per typed character.
    static constexpr double kLevelEndDelay = 2;      // Game seconds before the outcome.
    static constexpr std::size_t kToolSlots = 6;     // playerTools: machine types 2 to 7.
    static constexpr const char* kCityScene = "Gameplay_city";
    static constexpr const char* kTractorScene = "Gameplay_Tractor619";

    // --- scene fields ---
    std::vector<fw::ObjectRef> playerVehicles;
    fw::ObjectRef player;  // Own.
    fw::ObjectRef playerCamera;
    fw::Ref<fw::Camera> _playerCamera;       // Own.
    std::vector<fw::ObjectRef> playerUI;     // 0: in-play HUD; 1: canvas of damage numbers.
    std::vector<fw::ObjectRef> playerTools;  // By machine type − 2.
    fw::ObjectRef Elemental;
    std::vector<Level_Objects> env_Objects;
    fw::ObjectRef hitpoint_Canvas;   // Template of a damage number.
    fw::ObjectRef _hitpoint_Canvas;  // Own: inactive copy under playerUI[1].
    UI_Banner ObjBanner;
    UI_Banner TutorialBanner;
    bool UI_updated = false;  // Own: the last banner sequence has finished.
    fw::ObjectRef FadeImg;
    std::vector<fw::Ref<DirectionalArrow>> directionalArrow;
    fw::Ref<AudioManager> audio;
    std::int32_t ShipsDestroyed = 0;
    std::int32_t TanksDestroyed = 0;
    std::int32_t AircraftCarrierDestroyed = 0;
    std::int32_t OilTankersDestroyed = 0;
    std::int32_t LevelNo = 0;

    // The live manager: the cache, or (when it reads empty, e.g. its scene is gone) the first
    // live Level_Manager of the loaded scenes, cached. Empty when there is none.
    static fw::Ref<Level_Manager> instance();

    void onCreate() override;  // Initialisation (see the class comment).
    void onDestroy() override;

    // How a level's end reaches the outcome (Level_Changer, which sits on the level manager
    // and installs this): false when there is no outcome to report to.
    using OutcomeReport = bool (*)(std::int32_t Score, bool complete, std::int32_t failScenerio);
    static inline OutcomeReport reportOutcome = nullptr;

    // Starts a routine that waits 2 s of game time, then reports the outcome to Level_Changer.
    void LevelEnd(std::int32_t Score, bool complete, std::int32_t failScenerio);
    fw::Routine LevelEndRoutine(std::int32_t Score, bool complete, std::int32_t failScenerio);

    // Replaces any running banner sequence with a new one (empty texts count as absent).
    void ShowUI_Banners(std::string obj, std::string tutorial, std::string message);
    fw::Routine BannerRoutine(std::string obj, std::string tutorial, std::string message, double d);
    void ShowObjective_Banner(std::string str);  // Text into ObjBanner.msg; shows the banner.
    void ShowTutorial_Banner(std::string str);   // Text into TutorialBanner.msg; shows it.

    // The ImageFader on FadeImg: fade in, fade out, fade in then out.
    void FadeIn();
    void FadeOut();
    void FadeInOut();

    // Vehicle `_vehicle` takes the camera and the player's input; the others lose the input.
    void CycleVehicles(std::int32_t _vehicle);
    // Activates only the next vehicle (wrapping to 0); camera and control flags stay.
    void CycleVehicles();
    // The form scenes call by name: no argument is the next-vehicle form.
    void CycleVehiclesOp(fw::Value index);

    // "ChangeMachineStatus" (receiver required) to the driven vehicle.
    void ActivateMachine();
    void UpdateDirectionalArrow(fw::ObjectRef target);  // Every arrow points at target.
    void DisableDirectionalArrow();                     // Every arrow's object off.

    // A floating damage number at the screen point of `hitpoint`, under playerUI[1].
    void ShowDamageOnCanvas(std::int32_t damage, fw::Vec3 hitpoint);
    void Add_Kill(EnemyType enemyType);  // Raises the counter of the kind (Transport: none).
    // Makes _hitpoint_Canvas, an inactive copy of hitpoint_Canvas under playerUI[1] (once).
    void Load_CanvasPrefabs();

    void Load_level(std::int32_t level);  // levels = level, loads "Gameplay_city".
    void Next();  // levels + 1 (past 4 back to 0), logged; loads "Gameplay_Tractor619".

  private:
    void reportBadInput();
    void applyLighting();
    void error(const std::string& what) const;  // One line naming this object.
    fw::GameObject* vehicleAt(std::int32_t i) const;
    void setBannerText(const UI_Banner& b, const std::string& text);
    void showHud(bool on) const;  // playerUI[0].
    static void show(const fw::ObjectRef& o, bool on);

    fw::RoutineHandle banner_;
};
