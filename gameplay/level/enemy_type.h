#pragma once
// Kinds of enemy whose destruction the level manager counts (Add_Kill).

#include <cstdint>
#include <span>

enum class EnemyType : std::int32_t {
    Crusier = 0,
    BattleShip = 1,
    Tank = 2,
    Cannons = 3,
    Transport = 4,
    AircraftCarrier = 5,
    OilTankers = 6,
};
std::span<const char* const> fwEnumNames(EnemyType);  // Names by value, for scene files.
