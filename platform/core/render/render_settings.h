#pragma once
// Scene-wide lighting the renderer reads: the ambient light as a sky, equator and ground
// colour (a level sets it from its lighting data when it starts).

#include "platform/base/math.h"

namespace fw {

struct RenderSettings {
    static inline Color ambientSkyColor{0.5f, 0.5f, 0.5f, 1};
    static inline Color ambientEquatorColor{0.4f, 0.4f, 0.4f, 1};
    static inline Color ambientGroundColor{0.2f, 0.2f, 0.2f, 1};
};

}  // namespace fw
