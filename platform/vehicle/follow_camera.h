#pragma once
// The vehicle kit's follow camera. In the late update it puts its own object `distance` behind
// and `height` above its target, behind along the target's heading on the x/z plane, and turns
// it to look at the target. `damping` 0 snaps to that place every frame; above 0 the camera
// closes 1 − e^(−damping × dt) of the gap per frame of game time (so a paused game holds it).
// Without a target it stays where it is.
//
// With `headingDamping` above 0 the camera turns behind the target on its own heading, which
// approaches the target's by 1 − e^(−headingDamping × dt) per frame and never lags it by more
// than `maxHeadingLag` degrees (0: no limit); so a turn swings the camera at most that far off
// the target's back, and the target stays in the middle of the picture. A new target, or the
// first frame with one, starts straight behind it.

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
    float headingDamping = 0;
    float maxHeadingLag = 0;

    void onLateUpdate() override;

    void setTarget(ObjectRef target);  // Follows `target` from the next late update on.
    Vec3 desiredPosition() const;      // Where the camera goes now; its own place without target.
    // Degrees by which the camera's heading trails the target's now (0 without heading damping).
    float headingLag() const;

  private:
    float followedYaw() const;  // The target's heading on the x/z plane, degrees (0 along +z).
    float yaw_ = 0;             // The camera's own heading while heading damping is on.
    SlotId followed_{};         // The target yaw_ belongs to.
    bool hasYaw_ = false;
};

}  // namespace fw
