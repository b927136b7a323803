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

}  // namespace
}  // namespace fw::autopilot
