// The handle helpers every subsystem uses to show and hide objects it may have lost.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "tests/platform/core/test_components.h"

namespace fw::test {

TEST(ObjectHelpers, SetActiveByHandleSetsTheOwnFlagAndIgnoresEmptyHandles) {
    World world;
    GameObject& parent = world.createObject("Parent");
    GameObject& child = world.createObject("Child", &parent);
    Probe& probe = child.addComponent<Probe>();
    ASSERT_TRUE(activeInHierarchy(&child));

    setActive(ObjectRef(&parent), false);
    EXPECT_FALSE(parent.activeSelf());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(activeInHierarchy(&child));  // Its own flag is set, its parent's is not.

    setActive(ObjectRef(&parent), true);
    setActive(Ref<Probe>(&probe), false);  // A component's handle: its object.
    EXPECT_FALSE(child.activeSelf());
    EXPECT_TRUE(activeInHierarchy(&parent));

    // Empty handles, and handles whose object is gone, do nothing and read inactive.
    setActive(ObjectRef(), true);
    setActive(Ref<Probe>(), true);
    EXPECT_FALSE(activeInHierarchy(ObjectRef()));
    ObjectRef gone = &child;
    world.destroy(child);
    world.frame();
    ASSERT_FALSE(gone);
    setActive(gone, true);
    EXPECT_FALSE(activeInHierarchy(gone));
}

TEST(ObjectHelpers, RefAtGivesTheListedHandleOrAnEmptyOne) {
    World world;
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B");
    const std::vector<ObjectRef> list = {&a, ObjectRef(), &b};
    struct Case {
        std::int64_t index;
        GameObject* object;
    };
    for (const Case& c : std::vector<Case>{
             {0, &a}, {1, nullptr}, {2, &b}, {3, nullptr}, {-1, nullptr}, {INT64_MIN, nullptr}})
        EXPECT_EQ(refAt(list, c.index).get(), c.object) << c.index;
    EXPECT_FALSE(refAt({}, 0));
}

}  // namespace fw::test
