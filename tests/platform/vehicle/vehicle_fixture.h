#pragma once
// A world with one physics step per frame and a vehicle built in code: a body with the
// controller, its box collider on a child (as authored vehicles carry it).

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/physics_components.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vehicle_test {

constexpr double kStep = 1.0 / 60;

class VehicleTest : public ::testing::Test {
  protected:
    fw::World world;
    fw::GameObject* car = nullptr;
    fw::VehicleController* controller = nullptr;

    VehicleTest() { world.setFixedDeltaTime(kStep); }

    fw::VehicleController& build(fw::Vec3 at = {}, float yaw = 0) {
        car = &world.createObject("Car");
        car->transform().setPosition(at);
        car->transform().setEulerAngles({0, yaw, 0});
        car->addComponent<fw::Rigidbody>();
        controller = &car->addComponent<fw::VehicleController>();
        fw::GameObject& body = world.createObject("Body", car);
        body.addComponent<fw::BoxCollider>();
        world.frame();  // Starts the controller: it steps from the next frame on.
        return *controller;
    }

    void hold(float throttle, float steering = 0) {
        world.input().setAxisOverride("Vertical", throttle);
        world.input().setAxisOverride("Horizontal", steering);
    }

    // Direct steps of the driving model, without the frame.
    static void drive(fw::VehicleController& v, double seconds, float throttle, float steering,
                      bool brake = false) {
        const int steps = static_cast<int>(seconds / kStep + 0.5);
        for (int i = 0; i < steps; ++i) v.drive(throttle, steering, brake, float(kStep));
    }

    void frames(double seconds) {
        world.runFrames(static_cast<std::uint64_t>(seconds / kStep + 0.5));
    }

    static float yawOf(const fw::VehicleController& v) {
        const fw::Vec3 f = v.forward();
        return std::atan2(f.x, f.z) * 180.f / 3.14159265f;
    }
};

}  // namespace vehicle_test
