#pragma once
// A kinematic car on the x/z plane. While `canControl` is set it reads the player's axes:
// "Vertical" is the throttle (forward above 0, reverse below), "Horizontal" the steering
// (right above 0). Braking: the virtual button "Brake" or the key "space" held, or throttle
// against the direction of travel; both slow the car at `brakeDeceleration` down to a stop and
// never push it the other way in the same step (throttle against travel then drives it off
// in the new direction from the next step on). With no throttle, or without control, the car
// coasts to a stop at `drag`.
//
// Steering is a bicycle model: the front wheels turn up to `maxSteerAngle` degrees and the
// heading changes by speed × tan(angle) / `wheelBase` radians per second, so a standing car
// does not turn and a reversing car turns the other way, like a car.
//
// The car moves in the physics steps (onFixedUpdate), before the colliders of its body follow
// it and contacts are computed; at time scale 0 there are no steps, so it stands still. The
// object should carry a Rigidbody so that its colliders move with it. With `boundsMax` greater
// than `boundsMin` on both axes (x, and z as the vector's y), the car cannot leave that
// rectangle: at its edge the position is held and the speed drops to 0 (a wall stops a car).
// Equal bounds (the default) mean no rectangle.

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace fw {

class VehicleController : public Component {
  public:
    bool canControl = true;        // Takes the player's input.
    float maxSpeed = 12;           // Forward limit, m/s.
    float reverseSpeed = 4;        // Reverse limit, m/s (a positive number).
    float acceleration = 6;        // At full throttle, m/s².
    float brakeDeceleration = 15;  // m/s².
    float drag = 3;                // Coasting deceleration, m/s².
    float wheelBase = 2.5f;        // m; must be above 0 for the car to turn.
    float maxSteerAngle = 35;      // Degrees at full steering.
    Vec2 boundsMin{};              // x and z of the rectangle's low corner.
    Vec2 boundsMax{};              // x and z of the rectangle's high corner.

    static constexpr const char* kBrakeButton = "Brake";  // Virtual button that brakes.
    static constexpr const char* kBrakeKey = "space";     // Key that brakes.

    void onFixedUpdate() override;

    float speed() const { return speed_; }  // Signed, m/s: negative while reversing.
    // Sets the speed (clamped to the limits); for scene files, tests and cut scenes.
    void setSpeed(float speed);
    Vec3 forward() const;   // Unit heading on the x/z plane.
    Vec3 position() const;  // World position of the car's object.
    bool hasBounds() const;

    // One step of `dt` seconds with the given inputs (throttle and steering in [-1, 1]).
    void drive(float throttle, float steering, bool brake, float dt);

  private:
    float speed_ = 0;
};

}  // namespace fw
