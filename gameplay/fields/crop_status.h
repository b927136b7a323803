#pragma once
// The crop cycle's states of a field and the kinds of crop a field grows.

#include <cstdint>
#include <span>

enum class CropStatus : std::int32_t {
    Plained = 0,
    Plowed = 1,
    SowedSeeds = 2,
    Waterd = 3,
    Pesticide_Sprayed = 4,
    Riped = 5,
    Cultivated = 6,
};
std::span<const char* const> fwEnumNames(CropStatus);  // Names by value, for scene files.

enum class FarmType : std::int32_t {
    Wheat = 0,
    Corn = 1,
};
std::span<const char* const> fwEnumNames(FarmType);  // Names by value, for scene files.
