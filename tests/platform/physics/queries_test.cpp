/*
 * Ray, sphere and box queries are checked against one fixed row of box colliders on the x axis.
 * The fixture builds a fresh world before each test and keeps the ids that add() returns, so tests
 * name an expected hit by id. A ray yields at most one hit, while an overlap yields a list of ids.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"

namespace fw {
namespace {

// The size holds full edge lengths: a box at x = 3 with size 1 has its near face at 2.5, the
// distance the ray cases expect.
ColliderDesc boxAt(Vec3 at, Vec3 size, bool trigger = false, int layer = 0) {
    ColliderDesc d;
    d.shape = Shape::box({}, size);
    d.pose.position = at;
    d.isTrigger = trigger;
    d.layer = layer;
    return d;
}

// A row along +x: a trigger at 3, a wall at 6 (layer 2), a far wall at 9 and a body's crate at
// 12; the ray starts at the origin.
class RowOfColliders : public ::testing::Test {
  protected:
    void SetUp() override {
        trigger = w.add(boxAt({3, 0, 0}, {1, 1, 1}, true));
        wall = w.add(boxAt({6, 0, 0}, {1, 1, 1}, false, 2));
        farWall = w.add(boxAt({9, 0, 0}, {1, 1, 1}));
        ColliderDesc crate = boxAt({12, 0, 0}, {1, 1, 1});
        crate.bodyId = 4;
        crate.userData = 77;
        // The local description hides the member of the same name, so this-> is needed to store
        // the id.
        this->crate = w.add(crate);
    }
    PhysicsWorld w;
    ColliderId trigger, wall, farWall, crate;
};

TEST_F(RowOfColliders, RaycastTable) {
    // Distances run along the unit direction: {2, 0, 0} still gives 8.5 for the far wall, which is
    // 9 - 0.5. A ray starting inside the wall passes over it and hits the next face, 8.5 - 6 = 2.5
    // away.
    const struct {
        const char* name;
        Vec3 origin, dir;
        float maxDistance;
        uint32_t mask;
        bool includeTriggers;
        // Points at the fixture's id; null means that no hit is expected.
        ColliderId* expected;
        float distance;
    } cases[] = {
        {"nearest is the trigger", {0, 0, 0}, {1, 0, 0}, 100, kAllLayers, true, &trigger, 2.5f},
        {"trigger skipped", {0, 0, 0}, {1, 0, 0}, 100, kAllLayers, false, &wall, 5.5f},
        {"layer masked out", {0, 0, 0}, {2, 0, 0}, 100, ~(1u << 2), false, &farWall, 8.5f},
        {"moving collider", {10, 0, 0}, {1, 0, 0}, 100, kAllLayers, true, &crate, 1.5f},
        {"short of the trigger", {0, 0, 0}, {1, 0, 0}, 2.4f, kAllLayers, true, nullptr, 0},
        {"exactly reaching it", {0, 0, 0}, {1, 0, 0}, 2.5f, kAllLayers, true, &trigger, 2.5f},
        {"pointing away", {0, 0, 0}, {-1, 0, 0}, 100, kAllLayers, true, nullptr, 0},
        {"passing above", {0, 2, 0}, {1, 0, 0}, 100, kAllLayers, true, nullptr, 0},
        {"from inside the wall", {6, 0, 0}, {1, 0, 0}, 100, kAllLayers, true, &farWall, 2.5f},
        {"straight down on the far wall",
         {9, 10, 0},
         {0, -1, 0},
         100,
         kAllLayers,
         true,
         &farWall,
         9.5f},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, kAllLayers, true, nullptr, 0},
    };
    for (const auto& c : cases) {
        auto hit = w.raycast(c.origin, c.dir, c.maxDistance, c.mask, c.includeTriggers);
        ASSERT_EQ(hit.has_value(), c.expected != nullptr) << c.name;
        // Misses stop here, so the zero direction is never normalized below.
        if (!hit) continue;
        EXPECT_EQ(hit->collider, *c.expected) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-5) << c.name;
        Vec3 p = c.origin + c.dir.normalized() * c.distance;
        EXPECT_NEAR(distance(hit->point, p), 0, 1e-5) << c.name;
    }
    EXPECT_EQ(w.raycast({10, 0, 0}, {1, 0, 0}, 100)->userData, 77u);
}

TEST_F(RowOfColliders, DisabledAndRemovedCollidersAreNotHit) {
    w.setEnabled(trigger, false);
    EXPECT_EQ(w.raycast({0, 0, 0}, {1, 0, 0}, 100)->collider, wall);
    w.remove(wall);
    EXPECT_EQ(w.raycast({0, 0, 0}, {1, 0, 0}, 100)->collider, farWall);
    w.setEnabled(trigger, true);
    EXPECT_EQ(w.raycast({0, 0, 0}, {1, 0, 0}, 100)->collider, trigger);
}

TEST_F(RowOfColliders, OverlapQueries) {
    // The sphere spans 3.4 to 5.6 and so cuts the faces at 3.5 and 5.5 by 0.1 each. The vectors
    // are compared in order, trigger before wall.
    EXPECT_EQ(w.overlapSphere({4.5f, 0, 0}, 1.1f), (std::vector<ColliderId>{trigger, wall}));
    EXPECT_EQ(w.overlapSphere({4.5f, 0, 0}, 1.1f, kAllLayers, false),
              (std::vector<ColliderId>{wall}));
    // Now it spans 3.6 to 5.4 and fits between the two faces.
    EXPECT_EQ(w.overlapSphere({4.5f, 0, 0}, .9f), (std::vector<ColliderId>{}));
    EXPECT_EQ(w.overlapBox({10.5f, 0, 0}, {2, .5f, .5f}, {}, ~(1u << 2)),
              (std::vector<ColliderId>{farWall, crate}));
    // Turned a quarter about y the box's long side runs along z and reaches neither wall.
    EXPECT_EQ(w.overlapBox({10.5f, 0, 0}, {2, .5f, .5f}, Quat::euler({0, 90, 0})),
              (std::vector<ColliderId>{}));
}

}  // namespace
}  // namespace fw
