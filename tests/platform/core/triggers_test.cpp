// Trigger contacts through the physics step: enter and exit to both sides, none on disable.

#include <gmock/gmock.h>

#include "platform/core/physics_bridge.h"
#include "tests/platform/core/core_fixture.h"

namespace fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests share one scene and drive it by moving the vehicle. Each collider is a unit cube
// around its object, so contacts can be worked out from the x positions: the tile covers 4.5 to
// 5.5.
class TriggersTest : public CoreTest {
  protected:
    // A static tile at x = 5 and a vehicle (a body) whose trigger volume is a child.
    void build() {
        World& w = world();
        w.setFixedDeltaTime(1.0 / 60);  // One physics step per frame.
        tile = &w.createObject("Tile");
        tile->transform().setLocalPosition({5, 0, 0});
        tile->addComponent<BoxCollider>();
        tile->addComponent<Probe>().label = "tile";
        vehicle = &w.createObject("Vehicle");
        // The body sits on the parent and the trigger on its child, so a contact of the volume has
        // to be passed up to the vehicle as well.
        vehicle->addComponent<Rigidbody>();
        vehicle->addComponent<Probe>().label = "vehicle";
        volume = &w.createObject("Volume", vehicle);
        auto& box = volume->addComponent<BoxCollider>();
        box.isTrigger = true;
        volume->addComponent<Probe>().label = "volume";
        for (auto* p : {tile, vehicle, volume}) p->getComponent<Probe>()->setEnabled(false);
        w.frame();
        drain();
    }
    // Runs exactly one frame, and so one physics step, after the move; the contacts it causes are
    // in the journal on return.
    void moveTo(float x) {
        vehicle->transform().setPosition({x, 0, 0});
        world().frame();
    }
    GameObject* tile = nullptr;
    GameObject* vehicle = nullptr;
    GameObject* volume = nullptr;
};

// Disabled probes keep the journal to trigger lines; trigger callbacks need a live receiver,
// so the probes are enabled again just before the contacts under test.
TEST_F(TriggersTest, BothSidesAndTheBodyHearEnterAndExit) {
    build();
    for (auto* p : {tile, vehicle, volume}) {
        auto* probe = p->getComponent<Probe>();
        probe->setEnabled(true);
    }
    moveTo(0);
    drain();
    // Draining empties the journal, so each call returns the contacts since the previous call, in
    // the order they were sent.
    auto onlyContacts = [&] {
        std::vector<std::string> out;
        for (auto& s : drain())
            if (s.find("enter") != std::string::npos || s.find("exit") != std::string::npos)
                out.push_back(s);
        return out;
    };
    // The volume now covers 4 to 5 and overlaps the tile by half a unit. The other collider hears
    // first, then the volume, then its body.
    moveTo(4.5f);
    EXPECT_THAT(onlyContacts(),
                ElementsAre("tile:enter Volume", "volume:enter Tile", "vehicle:enter Tile"));
    moveTo(4.8f);
    EXPECT_THAT(onlyContacts(), IsEmpty()) << "staying inside is no new contact";
    // At 9 the volume starts at 8.5, well clear of the tile's end at 5.5.
    moveTo(9);
    EXPECT_THAT(onlyContacts(),
                ElementsAre("tile:exit Volume", "volume:exit Tile", "vehicle:exit Tile"));
}

TEST_F(TriggersTest, DisablingAColliderSendsNoExitAndReenablingEntersAgain) {
    build();
    for (auto* p : {tile, vehicle, volume}) p->getComponent<Probe>()->setEnabled(true);
    moveTo(5);
    auto j = drain();
    EXPECT_NE(std::find(j.begin(), j.end(), "tile:enter Volume"), j.end());
    // The collider is switched off first and the whole object afterwards, with a frame after each,
    // so an exit sent by either step would be caught.
    volume->getComponent<BoxCollider>()->setEnabled(false);
    world().frame();
    volume->setActive(false);
    world().frame();
    j = drain();
    EXPECT_EQ(std::count_if(j.begin(), j.end(),
                            [](auto& s) { return s.find("exit") != std::string::npos; }),
              0);
    // Both switches have to be undone. The vehicle has not moved from x = 5, so the new enter
    // comes from the re-enabling alone.
    volume->setActive(true);
    volume->getComponent<BoxCollider>()->setEnabled(true);
    world().frame();
    j = drain();
    EXPECT_NE(std::find(j.begin(), j.end(), "tile:enter Volume"), j.end());
}

TEST_F(TriggersTest, PairsWithoutABodyAreNeverTested) {
    World& w = world();
    // Half a unit apart, the two cubes overlap, so the missing body is what keeps them silent.
    for (float x : {0.f, 0.5f}) {
        GameObject& t = w.createObject("T");
        t.transform().setLocalPosition({x, 0, 0});
        t.addComponent<BoxCollider>().isTrigger = true;
        t.addComponent<Probe>();
    }
    w.runFrames(3);
    auto j = drain();
    EXPECT_EQ(std::count_if(j.begin(), j.end(),
                            [](auto& s) { return s.find("enter") != std::string::npos; }),
              0);
}

TEST_F(TriggersTest, RaycastFindsTheNearestCollider) {
    build();
    // The ray starts inside the vehicle's own trigger volume, yet the tile is the expected hit, at
    // its near face: 5 - 0.5 = 4.5.
    auto hit = world().physicsBridge().raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), tile);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4);
    EXPECT_FALSE(world().physicsBridge().raycast({0, 0, 0}, {-1, 0, 0}, 100));
}

}  // namespace
}  // namespace fw::test
