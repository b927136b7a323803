#include "apps/fieldwork/autopilot/level_needs.h"

#include <gtest/gtest.h>

#include <string>

namespace fw::autopilot {
namespace {

TEST(MachineForField, EachStateOfTheCropChainHasItsMachine) {
    struct Case {
        const char* status;
        const char* farm;
        Machine machine;
    };
    const Case cases[] = {
        {"Cultivated", "Wheat", Machine::Plaining}, {"Plained", "Wheat", Machine::Plowing},
        {"Plowed", "Corn", Machine::Seeding},       {"SowedSeeds", "Wheat", Machine::Watering},
        {"Waterd", "Corn", Machine::Spraying},      {"Riped", "Wheat", Machine::HarvesterWheat},
        {"Riped", "Corn", Machine::HarvesterCorn},  {"Pesticide_Sprayed", "Wheat", Machine::None},
        {"Unknown", "Wheat", Machine::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(machineForField(c.status, c.farm), c.machine) << c.status << " " << c.farm;
}

TEST(MachineFrom, ReadsTheEnumerationByNameOrValue) {
    EXPECT_EQ(machineFrom(Value("Trolly")), Machine::Trolley);
    EXPECT_EQ(machineFrom(Value("Harvestor_Corn")), Machine::HarvesterCorn);
    EXPECT_EQ(machineFrom(Value(8)), Machine::Tractor);
    EXPECT_EQ(machineFrom(Value(9)), Machine::None);
    EXPECT_EQ(machineFrom(Value("Trolley")), Machine::None);
    EXPECT_EQ(machineFrom(Value()), Machine::None);
    EXPECT_TRUE(isImplement(Machine::Watering) && isImplement(Machine::Trolley));
    EXPECT_FALSE(isImplement(Machine::Tractor) || isImplement(Machine::HarvesterWheat));
    EXPECT_TRUE(isHarvester(Machine::HarvesterCorn) && !isHarvester(Machine::Seeding));
}

// Level_Manager's playerTools holds the six implements in the order of their machine types.
TEST(ToolSlot, EachImplementHasItsEntryOfPlayerTools) {
    const std::pair<Machine, int> cases[] = {
        {Machine::Watering, 0}, {Machine::Spraying, 1},        {Machine::Plowing, 2},
        {Machine::Plaining, 3}, {Machine::Seeding, 4},         {Machine::Trolley, 5},
        {Machine::Tractor, -1}, {Machine::HarvesterWheat, -1}, {Machine::HarvesterCorn, -1},
        {Machine::None, -1},
    };
    for (const auto& [machine, slot] : cases) {
        EXPECT_EQ(toolSlot(machine), slot) << static_cast<int>(machine);
        EXPECT_EQ(isImplement(machine), slot >= 0) << static_cast<int>(machine);
    }
}

}  // namespace
}  // namespace fw::autopilot
