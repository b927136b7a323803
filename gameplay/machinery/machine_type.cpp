/*
 * Supplies the MachineType names in value order: index 4 must stay "Plowing_Machine", and a new
 * value needs its name here.
 */
#include "gameplay/machinery/machine_type.h"

#include <array>

std::span<const char* const> fwEnumNames(MachineType) {
    static constexpr std::array<const char*, 9> names{
        "Harvestor_Wheat",  "Harvestor_Corn",  "Watering_Machine",
        "Spraying_Machine", "Plowing_Machine", "Plaining_Machine",
        "Seeding_Machine",  "Trolly",          "Tractor"};
    return names;
}
