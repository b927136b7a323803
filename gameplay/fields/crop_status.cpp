/*
 * Lists the names of both enums by position, so the order must follow the values: index 3 gives
 * "Waterd".
 */
#include "gameplay/fields/crop_status.h"

#include <array>

std::span<const char* const> fwEnumNames(CropStatus) {
    static constexpr std::array<const char*, 7> names{
        "Plained", "Plowed", "SowedSeeds", "Waterd", "Pesticide_Sprayed", "Riped", "Cultivated"};
    return names;
}

std::span<const char* const> fwEnumNames(FarmType) {
    static constexpr std::array<const char*, 2> names{"Wheat", "Corn"};
    return names;
}
