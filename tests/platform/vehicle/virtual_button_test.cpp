// On-screen buttons as virtual input: a tap reads down for one frame, a hold until released.

#include "platform/vehicle/virtual_button.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

// The three answers the input gives about a button in one frame. The defaulted comparison lets a
// test check them together.
struct Reading {
    bool held, down, up;
    bool operator==(const Reading&) const = default;
};

class VirtualButtonTest : public VehicleTest {
  protected:
    fw::VirtualButton& button(const char* name) {
        auto& b = world.createObject("Button").addComponent<fw::VirtualButton>();
        b.buttonName = name;
        return b;
    }
    // Runs a frame before it reads, so each call moves time on and shows what was asked for since
    // the last one.
    Reading next(const char* name) {
        world.frame();
        const fw::Input& in = world.input();
        return {in.getButton(name), in.getButtonDown(name), in.getButtonUp(name)};
    }
};

TEST_F(VirtualButtonTest, PressIsOneTap) {
    fw::VirtualButton& b = button("Mount");
    b.Press();
    // The release comes by itself in the second frame, and the up flag lasts for that frame only.
    EXPECT_EQ(next("Mount"), (Reading{true, true, false}));
    EXPECT_EQ(next("Mount"), (Reading{false, false, true}));
    EXPECT_EQ(next("Mount"), (Reading{false, false, false}));
}

TEST_F(VirtualButtonTest, HoldLastsUntilReleaseAndBrakesTheCar) {
    fw::VehicleController& v = build();
    v.setSpeed(10);
    fw::VirtualButton& b = button(fw::VehicleController::kBrakeButton);
    b.Hold();
    EXPECT_EQ(next("Brake"), (Reading{true, true, false}));
    frames(0.2);
    EXPECT_TRUE(world.input().getButton("Brake"));
    // Braking at 15 m/s² for the 12 frames alone takes off 3 m/s. Coasting would lose less than 1,
    // so the bound of 2.5 tells the two apart.
    EXPECT_LT(v.speed(), 10 - 2.5f);
    b.Release();
    EXPECT_EQ(next("Brake"), (Reading{false, false, true}));
}

TEST_F(VirtualButtonTest, ButtonsByCallNameFromABinding) {
    fw::VirtualButton& b = button("Mount");
    // True means the method was found by its name; the effect must equal a direct Press().
    EXPECT_TRUE(b.call("Press"));
    EXPECT_EQ(next("Mount"), (Reading{true, true, false}));
}

}  // namespace
}  // namespace vehicle_test
