/*
 * Turns player input into one kinematic step: onFixedUpdate samples the axes and brake, and drive
 * updates the speed, then the heading, then the position. The signed speed is the only motion
 * state kept here; heading and position live in the object's transform.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace fw {

namespace {

constexpr float kRadians = 3.14159265358979f / 180.f;

// Stops at zero instead of crossing it: speed 0.2 with an amount of 0.3 gives 0, not −0.1.
float towardZero(float v, float amount) {
    return v > 0 ? std::max(0.f, v - amount) : std::min(0.f, v + amount);
}

// Each turn multiplies onto the stored rotation, so rescaling to unit length keeps rounding errors
// from building up over many steps.
Quat normalized(Quat q) {
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat{};
}

}  // namespace

void VehicleController::onFixedUpdate() {
    float throttle = 0, steering = 0;
    bool brake = false;
    // Without control the inputs stay zero, which leads drive into its coasting branch.
    if (canControl) {
        const Input& in = world().input();
        throttle = std::clamp(in.getAxis("Vertical"), -1.f, 1.f);
        steering = std::clamp(in.getAxis("Horizontal"), -1.f, 1.f);
        brake = in.getButton(kBrakeButton) || in.getKey(kBrakeKey);
    }
    drive(throttle, steering, brake, static_cast<float>(world().time().fixedDeltaTime));
}

void VehicleController::drive(float throttle, float steering, bool brake, float dt) {
    // The brake wins over throttle. Throttle against the motion brakes in proportion to its
    // strength, and only a standing car or one moving the same way accelerates.
    if (brake) {
        speed_ = towardZero(speed_, brakeDeceleration * dt);
    } else if (throttle != 0 && speed_ != 0 && (throttle > 0) != (speed_ > 0)) {
        speed_ = towardZero(speed_, brakeDeceleration * std::abs(throttle) * dt);
    } else if (throttle != 0) {
        speed_ += acceleration * throttle * dt;
    } else {
        speed_ = towardZero(speed_, drag * dt);
    }
    // The clamp needs −reverseSpeed to be no greater than maxSpeed.
    speed_ = std::clamp(speed_, -reverseSpeed, maxSpeed);

    Transform& t = transform();
    if (wheelBase > 0 && steering != 0 && speed_ != 0) {
        // At 10 m/s, full steering of 35 degrees and a wheel base of 2.5 this is 10 × 0.700 / 2.5
        // = 2.8 rad/s, about 3.2 degrees in a step of 0.02 s. A negative speed flips the sign.
        const float yaw = speed_ * std::tan(steering * maxSteerAngle * kRadians) / wheelBase * dt;
        t.setRotation(normalized(Quat::angleAxis(yaw / kRadians, {0, 1, 0}) * t.rotation()));
    }
    // Uses the heading just turned, and a negative speed moves the car backward along it.
    Vec3 p = t.position() + forward() * (speed_ * dt);
    if (hasBounds()) {
        const Vec3 held{std::clamp(p.x, boundsMin.x, boundsMax.x), p.y,
                        std::clamp(p.z, boundsMin.y, boundsMax.y)};
        // Touching an edge on either axis stops the car completely; it does not slide along the
        // edge.
        if (!(held == p)) speed_ = 0;
        p = held;
    }
    t.setPosition(p);
}

void VehicleController::setSpeed(float speed) {
    speed_ = std::clamp(speed, -reverseSpeed, maxSpeed);
}

Vec3 VehicleController::forward() const {
    const Vec3 f = transform().forward();
    const Vec3 flat = Vec3{f.x, 0, f.z}.normalized();
    // A car pointing straight up or down has no flat heading, so +z stands in and the result keeps
    // unit length.
    return flat.length() > 0 ? flat : Vec3{0, 0, 1};
}

Vec3 VehicleController::position() const {
    return transform().position();
}

bool VehicleController::hasBounds() const {
    return boundsMax.x > boundsMin.x && boundsMax.y > boundsMin.y;
}

FW_REGISTER(VehicleController, "VehicleController") {
    r.field("canControl", &VehicleController::canControl);
    r.field("maxSpeed", &VehicleController::maxSpeed);
    r.field("reverseSpeed", &VehicleController::reverseSpeed);
    r.field("acceleration", &VehicleController::acceleration);
    r.field("brakeDeceleration", &VehicleController::brakeDeceleration);
    r.field("drag", &VehicleController::drag);
    r.field("wheelBase", &VehicleController::wheelBase);
    r.field("maxSteerAngle", &VehicleController::maxSteerAngle);
    r.field("boundsMin", &VehicleController::boundsMin);
    r.field("boundsMax", &VehicleController::boundsMax);
    r.property("speed", &VehicleController::speed, &VehicleController::setSpeed);
    r.op("forward", &VehicleController::forward);
    r.op("position", &VehicleController::position);
}

}  // namespace fw
