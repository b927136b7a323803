#pragma once
// What the level asks of the player right now, read from the live objective script (its class,
// its first unset stage flag, its fields and activities) and from the destinations on show.
// The autopilot acts on this one answer each frame; nothing here changes the game.
//
// Per script class, the stage that asks for what:
//   a destination on show and not reached       deliver there (every class)
//   Default_Script 0, L1_Script 1               work the watched fields to 71.2 %
//   L7_Script 0                                 wheat to 100 %, corn to 71.2 %
//   Tutorial_Script (until 4), Tractor_Tutorial_Script 1   the watched fields to 100 %
//   L1_Script 0, Tractor_Tutorial_Script 0      the current vehicle becomes its _machineType
//   L2_Script 0, L10_Script 0, L7_Script 1      the vehicle in Activities[0] ([3] for L7)
//                                               hitches the trolley
// An unknown script class with fields reads as "work the watched fields to 100 %".

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace fw {
class World;
}

namespace fw::autopilot {

// The machine types by value, as the game's MachineType names them.
enum class Machine : int {
    None = -1,
    HarvesterWheat = 0,
    HarvesterCorn = 1,
    Watering = 2,
    Spraying = 3,
    Plowing = 4,
    Plaining = 5,
    Seeding = 6,
    Trolley = 7,
    Tractor = 8,
};
Machine machineFrom(const Value& v);  // From the enumeration's name or value; None otherwise.
// The entry of Level_Manager's playerTools that holds the implement `m`; -1 for a machine that
// is not an implement.
int toolSlot(Machine m);
bool isImplement(Machine m);  // Mounted on the tractor: watering to trolley.
bool isHarvester(Machine m);
// The machine that moves a field in this state and farm type one stage on (None when none).
Machine machineForField(const std::string& cropStatus, const std::string& farmType);

struct FieldGoal {
    Component* field = nullptr;  // A Field_Manager.
    float threshold = 100;       // Percent of CurrentProgress the stage waits for.
};

struct LevelNeed {
    enum class Kind { Wait, Have, Work, Deliver };
    Kind kind = Kind::Wait;
    Machine machine = Machine::None;  // Have, Deliver: what the vehicle must be (None: any).
    GameObject* vehicle = nullptr;    // Have: the vehicle that must become it, when named.
    std::vector<FieldGoal> fields;    // Work: the watched fields still short of their goal.
    GameObject* destination = nullptr;
    std::string why;  // For diagnostics: the script and stage.
};

// The live objective script of the level, or null.
Component* liveScript(World& world);
// The need of the level for the live script (Wait when there is none or it has reported).
LevelNeed readNeed(World& world, Component* script);

}  // namespace fw::autopilot
