#pragma once
// What a drivable machine currently is: a harvester, the tractor with one implement mounted,
// or the bare tractor.

#include <cstdint>
#include <span>

enum class MachineType : std::int32_t {
    Harvestor_Wheat = 0,
    Harvestor_Corn = 1,
    Watering_Machine = 2,
    Spraying_Machine = 3,
    Plowing_Machine = 4,
    Plaining_Machine = 5,
    Seeding_Machine = 6,
    Trolly = 7,
    Tractor = 8,
};
std::span<const char* const> fwEnumNames(MachineType);  // Names by value, for scene files.

// An implement the tractor can mount (watering machine to trolley).
constexpr bool isImplement(MachineType t) {
    return t >= MachineType::Watering_Machine && t <= MachineType::Trolly;
}
// Index of an implement in Level_Manager's playerTools (type − 2); only for implements.
constexpr int toolIndex(MachineType t) {
    return static_cast<int>(t) - static_cast<int>(MachineType::Watering_Machine);
}
