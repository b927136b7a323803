/*
 * Gives the light enums their text names and registers Light's fields under string keys.
 */
#include "platform/core/render/light.h"

#include <array>

#include "platform/core/register.h"

namespace fw {

// Names stand in enumerator order: index 1, "Point", matches LightType::Point, so a new enumerator
// needs its name at the same position.
std::span<const char* const> fwEnumNames(LightType) {
    static constexpr std::array<const char*, 3> names{"Directional", "Point", "Spot"};
    return names;
}

std::span<const char* const> fwEnumNames(LightShadows) {
    static constexpr std::array<const char*, 3> names{"None", "Hard", "Soft"};
    return names;
}

FW_REGISTER(Light, "Light") {
    r.field("type", &Light::type);
    r.field("color", &Light::color);
    r.field("intensity", &Light::intensity);
    r.field("range", &Light::range);
    r.field("spotAngle", &Light::spotAngle);
    r.field("shadows", &Light::shadows);
}

}  // namespace fw
