#pragma once
// The game's registered classes and fields that the autopilot reads, by the names scene files
// and scenarios use. Every read names one entry of these tables (registry_read.h takes the
// enumerators, not strings), and missingGameNames() holds the tables against the registry once,
// before the autopilot plays: a class or field renamed in the game fails at the start with a
// message naming it instead of as a level the autopilot cannot play.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw::autopilot {

enum class GameClass {
    LevelManager,
    LevelChanger,
    LevelScript,  // The objective scripts' base: their stages, activities and outcome.
    FieldScript,  // The base of the scripts that watch fields.
    DefaultScript,
    L1Script,
    L2Script,
    L7Script,
    L10Script,
    TutorialScript,
    TractorTutorialScript,
    FarmingMachinery,
    FarmingMachineryPart,
    FarmingTrigger,
    FieldManager,
    CropEntity,
    DetectTrigger,
    DetectTriggerTag,
    HudController,
};

enum class GameField {
    PlayerVehicles,  // Level_Manager
    PlayerTools,
    Panels,  // Level_Changer
    LevelTime,
    NextButton,
    LevelComplete,  // Level_Script
    Objectives,
    Activities,
    CheckWheat,  // Field_Script
    WheatField,
    CheckCorn,
    CornField,
    L1Machine,  // The machine L1_Script and Tractor_Tutorial_Script wait for.
    TutorialMachine,
    MachineType,  // FarmingMachinery
    IsMounted,
    IsReady,
    InTrigger,  // FarmingMachineryPart
    EnterTransform,
    CurrentProgress,  // Field_Manager
    CropStatus,
    FarmType,
    TriggerDone,  // DetectTrigger
    TagDone,      // DetectTriggerTag
    TagMachine,
    ChangeVehicle,  // vHUDController
};

enum class GameStatic {
    Levels,  // Level_Manager: the level index, the money key, the level clock.
    Money,
    Time,
};

// The operations the UI buttons it taps are bound to.
enum class GameOp {
    ConfirmObjective,  // Level_Changer's OK_run: the objective panel's OK.
    ActivateMachine,   // Level_Manager: lower or raise the implement, start the harvester.
    CycleVehicles,     // Level_Manager: the vehicle switcher's choices.
};

std::string_view nameOf(GameClass c);
std::string_view nameOf(GameOp o);
std::string_view nameOf(GameField f);
std::string_view nameOf(GameStatic s);
std::string_view ownerOf(GameStatic s);  // The class that holds it.

// One name the registry must know: a class (derived from `base` when one is named), or a
// field, class-wide field or operation of a class, its own or inherited.
struct ExpectedName {
    enum class Kind { Class, Field, ClassWide, Operation };
    Kind kind = Kind::Class;
    std::string_view type;
    std::string_view member;     // Empty for a class.
    std::string_view base = {};  // For a class: the registered class it must derive from.
};

std::vector<ExpectedName> gameNames();  // Every entry of the tables above.

// What of `names` the registry lacks, "the autopilot reads Level_Manager.playerVehicles, which
// this build does not register" and so on, joined by "; "; empty when all are there. A missing
// class is named once, not again for each of its fields.
std::string missingNames(std::span<const ExpectedName> names);

// missingNames(gameNames()), worked out on the first call.
const std::string& missingGameNames();

}  // namespace fw::autopilot
