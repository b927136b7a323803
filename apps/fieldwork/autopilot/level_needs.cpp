/*
 * Works out the one thing the level wants next from the live objective script and the destination
 * triggers. liveScript picks the script; readNeed then looks for a pending destination, which
 * outranks the script's own stage, and otherwise chooses by script class and first unset objective
 * flag between working fields, having a certain machine and waiting. The small lookups beside them
 * translate between machine values, names, tool slots and field states. Everything is read afresh
 * from the world on each call and nothing is cached, so the component and object pointers in a
 * result are best used at once.
 */
#include "apps/fieldwork/autopilot/level_needs.h"

#include <array>
#include <string_view>

#include "apps/fieldwork/autopilot/registry_read.h"
#include "platform/core/world.h"

namespace fw::autopilot {

namespace {

// The position of a name is its Machine value: machineFrom casts the index straight to the enum,
// so the order must follow the enum and the spelling must match the game's strings.
constexpr std::array<std::string_view, 9> kMachineNames = {
    "Harvestor_Wheat",  "Harvestor_Corn",  "Watering_Machine",
    "Spraying_Machine", "Plowing_Machine", "Plaining_Machine",
    "Seeding_Machine",  "Trolly",          "Tractor"};

// Where the level keeps each implement: playerTools holds them in this order.
struct ToolSlot {
    Machine machine;
    int slot;
};
constexpr ToolSlot kToolSlots[] = {
    {Machine::Watering, 0}, {Machine::Spraying, 1}, {Machine::Plowing, 2},
    {Machine::Plaining, 3}, {Machine::Seeding, 4},  {Machine::Trolley, 5},
};

// Search order of liveScript: the first class here with a live instance wins.
constexpr GameClass kScriptTypes[] = {GameClass::DefaultScript,
                                      GameClass::L1Script,
                                      GameClass::L2Script,
                                      GameClass::L7Script,
                                      GameClass::L10Script,
                                      GameClass::TutorialScript,
                                      GameClass::TractorTutorialScript};

// The stage number is the index of the first flag not set: flags {1, 1, 0} give 2. With all flags
// set it is the list's size, and an empty list gives 0, which reads as the first stage.
std::size_t firstUnset(const std::vector<Value>& flags) {
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (!asBool(flags[i])) return i;
    return flags.size();
}

// A flag beyond the end of the list counts as not done.
bool stageDone(const std::vector<Value>& flags, std::size_t k) {
    return k < flags.size() && asBool(flags[k]);
}

GameObject* activity(const Component& script, std::size_t i) {
    auto list = asList(readField(script, GameField::Activities));
    return i < list.size() ? asObject(list[i]) : nullptr;
}

// Adds the field only if the script watches it, it is assigned and its progress is short of the
// threshold.
void addField(LevelNeed& need, const Component& script, GameField check, GameField field,
              float threshold) {
    if (!asBool(readField(script, check))) return;
    Component* f = asComponent(readField(script, field));
    if (!f) return;
    // The small margin absorbs rounding, so a progress of 99.99995 counts as having reached 100.
    if (asNumber(readField(*f, GameField::CurrentProgress)) + 1e-4 >= threshold) return;
    need.fields.push_back({f, threshold});
}

LevelNeed work(const Component& script, float wheat, float corn) {
    LevelNeed need;
    need.kind = LevelNeed::Kind::Work;
    addField(need, script, GameField::CheckWheat, GameField::WheatField, wheat);
    addField(need, script, GameField::CheckCorn, GameField::CornField, corn);
    // The watched fields may have reached their goals while the stage flag is still unset; there
    // is then nothing to work, so the answer is to wait.
    if (need.fields.empty()) need.kind = LevelNeed::Kind::Wait;
    return need;
}

LevelNeed have(Machine m, GameObject* vehicle) {
    LevelNeed need;
    need.kind = LevelNeed::Kind::Have;
    need.machine = m;
    need.vehicle = vehicle;
    return need;
}

// A destination on show and not reached yet; the trolley kind names its machine.
bool pendingDestination(World& world, LevelNeed& need) {
    // Tagged triggers are searched first, so one still pending is chosen ahead of a plain trigger,
    // which accepts any machine.
    for (GameClass type : {GameClass::DetectTriggerTag, GameClass::DetectTrigger}) {
        bool tag = type == GameClass::DetectTriggerTag;
        for (Component* c : liveOfType(world, type)) {
            if (asBool(readField(*c, tag ? GameField::TagDone : GameField::TriggerDone))) continue;
            need.kind = LevelNeed::Kind::Deliver;
            need.destination = &c->gameObject();
            need.machine = tag ? machineFrom(readField(*c, GameField::TagMachine)) : Machine::None;
            return true;
        }
    }
    return false;
}

}  // namespace

// Accepts the name or the number: "Trolly" and 7 both give Trolley. An unknown name, a number
// outside 0 to 8 or a value of another type gives None.
Machine machineFrom(const Value& v) {
    if (const auto* s = v.as<std::string>()) {
        for (std::size_t i = 0; i < kMachineNames.size(); ++i)
            if (*s == kMachineNames[i]) return static_cast<Machine>(i);
        return Machine::None;
    }
    if (const auto* i = v.as<std::int64_t>())
        if (*i >= 0 && *i < static_cast<std::int64_t>(kMachineNames.size()))
            return static_cast<Machine>(*i);
    return Machine::None;
}

int toolSlot(Machine m) {
    for (const ToolSlot& t : kToolSlots)
        if (t.machine == m) return t.slot;
    return -1;
}

bool isImplement(Machine m) {
    // Relies on the enum keeping the implements contiguous, from Watering (2) to Trolley (7).
    return m >= Machine::Watering && m <= Machine::Trolley;
}

bool isHarvester(Machine m) {
    return m == Machine::HarvesterWheat || m == Machine::HarvesterCorn;
}

// The strings are compared exactly as the game spells them. The farm type matters only for a ripe
// field, where anything but "Corn" gets the wheat harvester.
Machine machineForField(const std::string& status, const std::string& farm) {
    if (status == "Cultivated") return Machine::Plaining;
    if (status == "Plained") return Machine::Plowing;
    if (status == "Plowed") return Machine::Seeding;
    if (status == "SowedSeeds") return Machine::Watering;
    if (status == "Waterd") return Machine::Spraying;
    if (status == "Riped") return farm == "Corn" ? Machine::HarvesterCorn : Machine::HarvesterWheat;
    return Machine::None;
}

Component* liveScript(World& world) {
    for (GameClass type : kScriptTypes) {
        auto all = liveOfType(world, type);
        if (!all.empty()) return all.front();
    }
    return nullptr;
}

LevelNeed readNeed(World& world, Component* script) {
    LevelNeed need;
    // The default need is Wait, so no script or a finished one asks for nothing, not even a
    // pending delivery.
    if (!script || asBool(readField(*script, GameField::LevelComplete))) return need;
    const std::string& type = script->typeInfo().name;
    auto is = [&](GameClass c) { return type == nameOf(c); };
    auto flags = asList(readField(*script, GameField::Objectives));
    std::size_t stage = firstUnset(flags);
    // Built before the branches because they replace the whole need, which would drop a reason
    // stored in it earlier; it is copied in at the end.
    std::string why = type + " stage " + std::to_string(stage);

    if (pendingDestination(world, need)) {
        need.why = why;
        return need;
    }
    auto wanted = [&](GameField f) { return machineFrom(readField(*script, f)); };
    if (is(GameClass::DefaultScript)) {
        need = work(*script, 71.2f, 71.2f);
    } else if (is(GameClass::L1Script)) {
        need =
            stage == 0 ? have(wanted(GameField::L1Machine), nullptr) : work(*script, 71.2f, 71.2f);
    } else if (is(GameClass::L7Script)) {
        need = stage == 0   ? work(*script, 100.0f, 71.2f)
               : stage == 1 ? have(Machine::Trolley, activity(*script, 3))
                            : LevelNeed{};
    } else if (is(GameClass::L2Script) || is(GameClass::L10Script)) {
        // Later stages leave the default Wait; any delivery they involve has already been answered
        // above.
        if (stage == 0) need = have(Machine::Trolley, activity(*script, 0));
    } else if (is(GameClass::TutorialScript)) {
        // Tests flag 4 itself rather than the stage, so an earlier flag left unset does not keep
        // the fields in demand once flag 4 is set.
        if (!stageDone(flags, 4)) need = work(*script, 100.0f, 100.0f);
    } else if (is(GameClass::TractorTutorialScript)) {
        need = stage == 0 ? have(wanted(GameField::TutorialMachine), nullptr)
                          : work(*script, 100.0f, 100.0f);
    } else {
        // Reached by a script whose class name matches none of the branches above.
        need = work(*script, 100.0f, 100.0f);
    }
    need.why = why;
    return need;
}

}  // namespace fw::autopilot
