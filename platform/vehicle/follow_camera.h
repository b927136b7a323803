#pragma once
// The vehicle kit's follow camera. In the late update it puts its own object `distance` behind
// and `height` above its target, behind along the target's heading on the x/z plane, and turns
// it to look at the target. `damping` 0 snaps to that place every frame; above 0 the camera
// closes 1 − e^(−damping × dt) of the gap per frame of game time (so a paused game holds it).
// Without a target it stays where it is.

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace fw {

class FollowCamera : public Component {
  public:
    ObjectRef target;
    float distance = 8;
    float height = 4;
    float damping = 0;

    void onLateUpdate() override;

    void setTarget(ObjectRef target);  // Follows `target` from the next late update on.
    Vec3 desiredPosition() const;      // Where the camera goes now; its own place without target.
};

}  // namespace fw
