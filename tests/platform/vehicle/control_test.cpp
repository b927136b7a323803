// The controller in the frame: the player's axes and brake, the control flag, the time scale,
// and colliders carried into contacts at the right place.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/core/register.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace vehicle_test {

// Notes each trigger contact with the z of the other side's body at that moment.
class ContactNote : public fw::Component {
  public:
    std::vector<std::string> seen;
    std::vector<float> z;
    void onTriggerEnter(fw::Collider& other) override {
        seen.push_back("enter " + other.gameObject().name());
        z.push_back(other.transform().position().z);
    }
    void onTriggerExit(fw::Collider& other) override {
        seen.push_back("exit " + other.gameObject().name());
    }
};

FW_REGISTER(ContactNote, "VehicleTestContactNote") {
    (void)r;
}

namespace {

using ::testing::ElementsAre;

TEST_F(VehicleTest, TheVerticalAxisDrivesTheCarWhileItHasControl) {
    fw::VehicleController& v = build();
    hold(1);
    frames(1);
    EXPECT_NEAR(v.speed(), v.acceleration, 0.2);
    EXPECT_GT(v.position().z, 2.5f);
    hold(0, 1);
    const float yaw = yawOf(v);
    frames(0.5);
    EXPECT_GT(yawOf(v), yaw + 10) << "the horizontal axis steers";
}

struct BrakeInput {
    const char* what;
    bool button;
};

class BrakeInputTest : public VehicleTest, public ::testing::WithParamInterface<BrakeInput> {};

TEST_P(BrakeInputTest, HoldingTheBrakeStopsTheCarFasterThanCoasting) {
    fw::VehicleController& v = build();
    v.setSpeed(10);
    if (GetParam().button)
        world.input().pressVirtual(fw::VehicleController::kBrakeButton);
    else
        world.input().queueKey(fw::VehicleController::kBrakeKey, true);
    frames(0.5);
    EXPECT_NEAR(v.speed(), 10 - v.brakeDeceleration * 0.5f, 0.3) << GetParam().what;
    frames(0.5);
    EXPECT_FLOAT_EQ(v.speed(), 0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Vehicle, BrakeInputTest,
                         ::testing::Values(BrakeInput{"virtual button Brake", true},
                                           BrakeInput{"key space", false}));

TEST_F(VehicleTest, WithoutControlTheCarIgnoresInputAndCoastsToAStop) {
    fw::VehicleController& v = build();
    v.canControl = false;
    hold(1, 1);
    frames(1);
    EXPECT_FLOAT_EQ(v.speed(), 0);
    EXPECT_EQ(v.position(), (fw::Vec3{0, 0, 0}));

    v.setSpeed(6);
    frames(3);
    EXPECT_FLOAT_EQ(v.speed(), 0);
    // 6 m/s at 3 m/s² of drag: 6 m to a stop, straight on although steering is held.
    EXPECT_NEAR(v.position().z, 6, 0.1);
    EXPECT_NEAR(v.position().x, 0, 1e-4);
}

TEST_F(VehicleTest, AtTimeScaleZeroTheCarStandsStill) {
    fw::VehicleController& v = build();
    v.setSpeed(5);
    hold(1, 1);
    world.setTimeScale(0);
    frames(1);
    EXPECT_EQ(v.position(), (fw::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(v.speed(), 5);
    world.setTimeScale(1);
    frames(0.1);
    EXPECT_GT(v.position().z, 0.4f);
}

TEST_F(VehicleTest, TheSameInputsGiveTheSamePath) {
    auto run = [] {
        fw::World w;
        w.setFixedDeltaTime(kStep);
        fw::GameObject& o = w.createObject("Car");
        o.addComponent<fw::Rigidbody>();
        auto& v = o.addComponent<fw::VehicleController>();
        for (int i = 0; i < 240; ++i) {
            w.input().setAxisOverride("Vertical", i < 150 ? 1.f : -1.f);
            w.input().setAxisOverride("Horizontal", i % 80 < 40 ? 0.7f : -1.f);
            w.frame();
        }
        return v.position();
    };
    const fw::Vec3 a = run();
    const fw::Vec3 b = run();
    EXPECT_EQ(a, b);
    EXPECT_GT(a.length(), 10);
}

TEST_F(VehicleTest, ACarriedColliderEntersATileTriggerInTheStepItReachesIt) {
    fw::GameObject& tile = world.createObject("Tile");
    tile.transform().setPosition({0, 0, 10});
    auto& box = tile.addComponent<fw::BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 1, 2};
    ContactNote& onTile = tile.addComponent<ContactNote>();
    fw::VehicleController& v = build();
    ContactNote& onCar = car->addComponent<ContactNote>();
    v.setSpeed(6);
    v.drag = 0;
    hold(0);
    frames(1.6);
    EXPECT_THAT(onTile.seen, ElementsAre("enter Body"));
    EXPECT_THAT(onCar.seen, ElementsAre("enter Tile")) << "the body's object hears its colliders";
    // The car's unit box meets the tile's (z 9 to 11) once its centre passes 8.5; the contact
    // comes in the step that takes it there, not a step later.
    ASSERT_EQ(onTile.z.size(), 1u);
    EXPECT_GT(onTile.z[0], 8.5f);
    EXPECT_LE(onTile.z[0], 8.5f + 6 * kStep + 1e-4);
    frames(1);
    EXPECT_THAT(onTile.seen, ElementsAre("enter Body", "exit Body"));
}

}  // namespace
}  // namespace vehicle_test
