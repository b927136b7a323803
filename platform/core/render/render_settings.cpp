#include "platform/core/render/render_settings.h"

#include "platform/core/register.h"

namespace fw {

// Class-wide state only: a level's lighting goes with every class-wide restore.
FW_REGISTER(RenderSettings, "RenderSettings") {
    r.classState("ambientSkyColor", &RenderSettings::ambientSkyColor);
    r.classState("ambientEquatorColor", &RenderSettings::ambientEquatorColor);
    r.classState("ambientGroundColor", &RenderSettings::ambientGroundColor);
}

}  // namespace fw
