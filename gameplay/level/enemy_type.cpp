/*
 * Lists the enemy names in value order, so names[2] is Tank.
 */
#include "gameplay/level/enemy_type.h"

#include <array>

std::span<const char* const> fwEnumNames(EnemyType) {
    static constexpr std::array<const char*, 7> names{
        "Crusier", "BattleShip", "Tank", "Cannons", "Transport", "AircraftCarrier", "OilTankers"};
    return names;
}
