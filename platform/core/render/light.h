#pragma once
// A light source; the window lights the scene from these.

#include <span>

#include "platform/core/component.h"

namespace fw {

enum class LightType { Directional, Point, Spot };
std::span<const char* const> fwEnumNames(LightType);

enum class LightShadows { None, Hard, Soft };
std::span<const char* const> fwEnumNames(LightShadows);

class Light : public Component {
  public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;      // Point and spot lights, world units.
    float spotAngle = 30;  // Spot lights, degrees.
    LightShadows shadows = LightShadows::None;
};

}  // namespace fw
