#include "apps/fieldwork/autopilot/level_needs.h"

#include <array>
#include <string_view>

#include "apps/fieldwork/autopilot/registry_read.h"
#include "platform/core/world.h"

namespace fw::autopilot {

namespace {

constexpr std::array<std::string_view, 9> kMachineNames = {
    "Harvestor_Wheat",  "Harvestor_Corn",  "Watering_Machine",
    "Spraying_Machine", "Plowing_Machine", "Plaining_Machine",
    "Seeding_Machine",  "Trolly",          "Tractor"};

constexpr std::array<std::string_view, 7> kScriptTypes = {"Default_Script",
                                                          "L1_Script",
                                                          "L2_Script",
                                                          "L7_Script",
                                                          "L10_Script",
                                                          "Tutorial_Script",
                                                          "Tractor_Tutorial_Script"};

std::size_t firstUnset(const std::vector<Value>& flags) {
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (!asBool(flags[i])) return i;
    return flags.size();
}

bool stageDone(const std::vector<Value>& flags, std::size_t k) {
    return k < flags.size() && asBool(flags[k]);
}

GameObject* activity(const Component& script, std::size_t i) {
    auto list = asList(readField(script, "Activities"));
    return i < list.size() ? asObject(list[i]) : nullptr;
}

void addField(LevelNeed& need, const Component& script, const char* check, const char* field,
              float threshold) {
    if (!asBool(readField(script, check))) return;
    Component* f = asComponent(readField(script, field));
    if (!f) return;
    if (asNumber(readField(*f, "CurrentProgress")) + 1e-4 >= threshold) return;
    need.fields.push_back({f, threshold});
}

LevelNeed work(const Component& script, float wheat, float corn) {
    LevelNeed need;
    need.kind = LevelNeed::Kind::Work;
    addField(need, script, "checkWheat", "_wheatField", wheat);
    addField(need, script, "checkCorn", "_cornField", corn);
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
    for (const char* type : {"DetectTriggerTag", "DetectTrigger"}) {
        for (Component* c : liveOfType(world, type)) {
            if (asBool(readField(*c, "done"))) continue;
            need.kind = LevelNeed::Kind::Deliver;
            need.destination = &c->gameObject();
            need.machine = std::string_view(type) == "DetectTriggerTag"
                               ? machineFrom(readField(*c, "machineType"))
                               : Machine::None;
            return true;
        }
    }
    return false;
}

}  // namespace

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

bool isImplement(Machine m) {
    return m >= Machine::Watering && m <= Machine::Trolley;
}

bool isHarvester(Machine m) {
    return m == Machine::HarvesterWheat || m == Machine::HarvesterCorn;
}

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
    for (std::string_view type : kScriptTypes) {
        auto all = liveOfType(world, type);
        if (!all.empty()) return all.front();
    }
    return nullptr;
}

LevelNeed readNeed(World& world, Component* script) {
    LevelNeed need;
    if (!script || asBool(readField(*script, "levelComplete"))) return need;
    const std::string& type = script->typeInfo().name;
    auto flags = asList(readField(*script, "Objectives"));
    std::size_t stage = firstUnset(flags);
    std::string why = type + " stage " + std::to_string(stage);

    if (pendingDestination(world, need)) {
        need.why = why;
        return need;
    }
    Machine wanted = machineFrom(readField(*script, "_machineType"));
    if (type == "Default_Script") {
        need = work(*script, 71.2f, 71.2f);
    } else if (type == "L1_Script") {
        need = stage == 0 ? have(wanted, nullptr) : work(*script, 71.2f, 71.2f);
    } else if (type == "L7_Script") {
        need = stage == 0   ? work(*script, 100.0f, 71.2f)
               : stage == 1 ? have(Machine::Trolley, activity(*script, 3))
                            : LevelNeed{};
    } else if (type == "L2_Script" || type == "L10_Script") {
        if (stage == 0) need = have(Machine::Trolley, activity(*script, 0));
    } else if (type == "Tutorial_Script") {
        if (!stageDone(flags, 4)) need = work(*script, 100.0f, 100.0f);
    } else if (type == "Tractor_Tutorial_Script") {
        need = stage == 0 ? have(wanted, nullptr) : work(*script, 100.0f, 100.0f);
    } else {
        need = work(*script, 100.0f, 100.0f);
    }
    need.why = why;
    return need;
}

}  // namespace fw::autopilot
