/*
 * Checks how the world reports contact between pairs, using a few hand-placed colliders whose
 * overlaps can be worked out on paper. Each test adds colliders, alters them through their ids and
 * steps the world; `contacts` then holds the current pairs, and `events` what that step began or
 * ended. Besides enters and exits, the tests pin down which flags and bodies let a pair form, that
 * disabling or removing drops a pair without an exit, the order of events, and the refusal of
 * stale ids.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/physics_world.h"

namespace fw {
namespace {

using Kind = ContactEvent::Kind;

// `size` is the full edge length and `at` the centre, so a size of 2 at x = 5 spans 4 to 6. Body 0
// stands for no body.
ColliderDesc boxAt(Vec3 at, Vec3 size, bool trigger, uint32_t body) {
    ColliderDesc d;
    d.shape = Shape::box({}, size);
    d.pose.position = at;
    d.isTrigger = trigger;
    d.bodyId = body;
    return d;
}

Pose at(Vec3 p, Quat r = {}) {
    return {p, r, {1, 1, 1}};
}

std::vector<Kind> kinds(const PhysicsWorld& w) {
    std::vector<Kind> k;
    for (const ContactEvent& e : w.events()) k.push_back(e.kind);
    return k;
}

// A body's box drives along x through a 2 m volume at x = 5, one step per position.
struct Pass {
    const char* name;
    bool movingIsTrigger, standingIsTrigger;
};

TEST(Contacts, EnterThenExitAsABodyPassesThrough) {
    const Pass passes[] = {
        {"vehicle through a static trigger", false, true},
        {"trigger volume over a static tile", true, false},
        {"trigger volume through a static trigger", true, true},
    };
    // The volume spans 4 to 6 and the mover reaches .5 to each side, so they overlap for x between
    // 3.5 and 6.5. At 6.4 the mover's rear is at 5.9, still inside; at 6.6 it is at 6.1, outside.
    // The jump from 9 back to 5 must enter afresh.
    const struct {
        float x;
        std::vector<Kind> events;
    } track[] = {
        {0, {}}, {3.4f, {}},         {4.2f, {Kind::Enter}},
        {5, {}}, {6.4f, {}},         {6.6f, {Kind::Exit}},
        {9, {}}, {5, {Kind::Enter}},
    };
    for (const Pass& p : passes) {
        PhysicsWorld w;
        ColliderId standing = w.add(boxAt({5, 0, 0}, {2, 1, 2}, p.standingIsTrigger, 0));
        ColliderId mover = w.add(boxAt({0, 0, 0}, {1, 1, 1}, p.movingIsTrigger, 7));
        // One world lives through the whole track, so the events at each position depend on the
        // positions before it.
        for (const auto& t : track) {
            w.setPose(mover, at({t.x, 0, 0}));
            w.step();
            EXPECT_EQ(kinds(w), t.events) << p.name << " at x = " << t.x;
            for (const ContactEvent& e : w.events()) {
                // A pair names the lower index first, which here is the collider added first,
                // whichever of the two is the trigger.
                EXPECT_EQ(e.a, standing) << p.name;
                EXPECT_EQ(e.b, mover) << p.name;
            }
        }
    }
}

struct Side {
    bool trigger;
    uint32_t body;
    bool moved;  // Posed after being added, so it is kept with the moving colliders.
};

// The boxes are 1 wide with centres .5 apart, so they overlap in every case and only the flags and
// bodies decide the outcome.
TEST(Contacts, WhichPairsAreTested) {
    const struct {
        const char* name;
        Side a, b;
        bool pairs;
    } cases[] = {
        {"two static triggers", {true, 0, false}, {true, 0, false}, false},
        {"static trigger and static tile", {true, 0, false}, {false, 0, false}, false},
        {"moved trigger without body and static tile", {true, 0, true}, {false, 0, false}, false},
        {"two triggers of one body", {true, 3, false}, {true, 3, false}, false},
        {"trigger and solid of one body", {true, 3, false}, {false, 3, false}, false},
        {"two solids of different bodies", {false, 3, false}, {false, 4, false}, false},
        {"solid body and static tile", {false, 3, false}, {false, 0, false}, false},
        {"trigger of a body and static tile", {true, 3, false}, {false, 0, false}, true},
        {"solid body and static trigger", {false, 3, false}, {true, 0, false}, true},
        {"solid body and moved trigger without body", {false, 3, false}, {true, 0, true}, true},
        {"triggers of two bodies", {true, 3, false}, {true, 4, false}, true},
        {"trigger of a body and solid of another", {true, 3, false}, {false, 4, false}, true},
    };
    for (const auto& c : cases) {
        PhysicsWorld w;
        ColliderId a = w.add(boxAt({0, 0, 0}, {1, 1, 1}, c.a.trigger, c.a.body));
        ColliderId b = w.add(boxAt({.5f, 0, 0}, {1, 1, 1}, c.b.trigger, c.b.body));
        // Moving by .1 in y leaves at least .9 of overlap, so posing a collider can't change the
        // answer through geometry.
        if (c.a.moved) w.setPose(a, at({0, .1f, 0}));
        if (c.b.moved) w.setPose(b, at({.5f, .1f, 0}));
        w.step();
        // On a world's first step each pair is new, so one contact comes with exactly one event.
        EXPECT_EQ(w.contacts().size(), c.pairs ? 1u : 0u) << c.name;
        EXPECT_EQ(w.inContact(a, b), c.pairs) << c.name;
        EXPECT_EQ(w.events().size(), c.pairs ? 1u : 0u) << c.name;
    }
}

TEST(Contacts, RotatedBoxAndSphereWhoseBoundsOverlapDoNotPair) {
    PhysicsWorld w;
    ColliderDesc ball;
    ball.shape = Shape::sphere({}, .4f);
    ball.pose.position = {1.2f, 0, 1.2f};
    ball.isTrigger = true;
    w.add(ball);
    ColliderDesc crate = boxAt({0, 0, 0}, {2, 2, 2}, false, 1);
    crate.pose.rotation = Quat::euler({0, 45, 0});
    ColliderId c = w.add(crate);
    w.step();
    EXPECT_TRUE(w.contacts().empty());

    w.setPose(c, at({.3f, 0, .3f}, Quat::euler({0, 45, 0})));
    w.step();
    EXPECT_EQ(kinds(w), std::vector<Kind>{Kind::Enter});
}

// Ways a pair can be cut off without an exit.
enum class Cut { DisableTrigger, DisableBody, RemoveTrigger, RemoveBody };

TEST(Contacts, DisableAndRemoveForgetPairsWithoutExit) {
    for (Cut cut : {Cut::DisableTrigger, Cut::DisableBody, Cut::RemoveTrigger, Cut::RemoveBody}) {
        PhysicsWorld w;
        ColliderId trigger = w.add(boxAt({0, 0, 0}, {2, 2, 2}, true, 0));
        ColliderId body = w.add(boxAt({.5f, 0, 0}, {1, 1, 1}, false, 1));
        w.step();
        ASSERT_EQ(kinds(w), std::vector<Kind>{Kind::Enter});

        ColliderId cutId =
            (cut == Cut::DisableTrigger || cut == Cut::RemoveTrigger) ? trigger : body;
        bool removing = cut == Cut::RemoveTrigger || cut == Cut::RemoveBody;
        if (removing) {
            ASSERT_TRUE(w.remove(cutId));
        } else {
            ASSERT_TRUE(w.setEnabled(cutId, false));
        }
        EXPECT_TRUE(w.contacts().empty()) << "the pair is forgotten at once";
        // Two steps are checked, so an exit that is merely delayed would be caught as well.
        w.step();
        EXPECT_TRUE(w.events().empty());
        EXPECT_TRUE(w.contacts().empty());
        w.step();
        EXPECT_TRUE(w.events().empty());
        // A removed id can't be enabled again, so the second half applies to the disabling cuts
        // alone.
        if (removing) continue;

        ASSERT_TRUE(w.setEnabled(cutId, true));
        w.step();
        EXPECT_EQ(kinds(w), std::vector<Kind>{Kind::Enter}) << "still overlapping: fresh enter";
    }
}

// Disabling forgets the pair, and the pose set meanwhile must still take effect: the body comes
// back at x = 10, clear of the trigger, so there is neither an exit nor an enter.
TEST(Contacts, ReenabledAfterMovingAwaySendsNothing) {
    PhysicsWorld w;
    w.add(boxAt({0, 0, 0}, {2, 2, 2}, true, 0));
    ColliderId body = w.add(boxAt({.5f, 0, 0}, {1, 1, 1}, false, 1));
    w.step();
    w.setEnabled(body, false);
    w.setPose(body, at({10, 0, 0}));
    w.step();
    w.setEnabled(body, true);
    w.step();
    EXPECT_TRUE(w.events().empty());
}

TEST(Contacts, EventsOfAStepSurviveRemovalDuringDispatch) {
    PhysicsWorld w;
    ColliderId trigger = w.add(boxAt({0, 0, 0}, {4, 2, 2}, true, 0));
    ColliderId a = w.add(boxAt({-1, 0, 0}, {1, 1, 1}, false, 1));
    ColliderId b = w.add(boxAt({1, 0, 0}, {1, 1, 1}, false, 2));
    w.step();
    ASSERT_EQ(w.events().size(), 2u);
    std::vector<ContactEvent> seen;
    // Removing `b` while iterating must not disturb the list being walked, so its own enter is
    // still delivered. The second pass calls remove with an id that is already dead, and the
    // result is ignored on purpose of the check after the loop.
    for (const ContactEvent& e : w.events()) {
        seen.push_back(e);
        w.remove(b);
    }
    EXPECT_EQ(seen,
              (std::vector<ContactEvent>{{Kind::Enter, trigger, a}, {Kind::Enter, trigger, b}}));
    EXPECT_FALSE(w.isAlive(b));
    // Contacts differ from events here: the removed collider's pair is gone at once, leaving the
    // pair with `a`.
    EXPECT_EQ(w.contacts().size(), 1u);
}

TEST(Contacts, ExitsComeBeforeEntersInPairOrder) {
    PhysicsWorld w;
    std::vector<ColliderId> tiles;
    for (int i = 0; i < 4; ++i)
        tiles.push_back(w.add(boxAt({float(i), 0, 0}, {1, .2f, 1}, false, 0)));
    // Tiles are 1 wide at x = 0 to 3. The volume spans -.25 to 1.25 and meets tiles 0 and 1; at
    // 2.5 it spans 1.75 to 3.25 and meets tiles 2 and 3. Added last, it is second in every pair.
    ColliderId volume = w.add(boxAt({.5f, 0, 0}, {1.5f, 1, .5f}, true, 1));
    w.step();
    ASSERT_EQ(w.events().size(), 2u);  // Tiles 0 and 1.

    w.setPose(volume, at({2.5f, 0, 0}));
    w.step();
    EXPECT_EQ(std::vector<ContactEvent>(w.events().begin(), w.events().end()),
              (std::vector<ContactEvent>{{Kind::Exit, tiles[0], volume},
                                         {Kind::Exit, tiles[1], volume},
                                         {Kind::Enter, tiles[2], volume},
                                         {Kind::Enter, tiles[3], volume}}));
}

TEST(Contacts, StaleIdsAreRefused) {
    PhysicsWorld w;
    ColliderId old = w.add(boxAt({0, 0, 0}, {1, 1, 1}, true, 0));
    ASSERT_TRUE(w.remove(old));
    ColliderId reused = w.add(boxAt({.5f, 0, 0}, {1, 1, 1}, false, 1));
    // The test needs the slot to be reused: the same index with an unequal id is what shows that
    // an index alone doesn't identify a collider.
    ASSERT_EQ(reused.index, old.index);
    ASSERT_NE(reused, old);

    // Three ways to be invalid: an id whose slot has a new owner, a default id, and an index that
    // was never handed out.
    for (ColliderId stale : {old, ColliderId{}, ColliderId{99, 1}}) {
        EXPECT_FALSE(w.isAlive(stale));
        EXPECT_EQ(w.find(stale), nullptr);
        EXPECT_FALSE(w.remove(stale));
        EXPECT_FALSE(w.setEnabled(stale, false));
        EXPECT_FALSE(w.setPose(stale, at({3, 0, 0})));
        EXPECT_FALSE(w.setTrigger(stale, false));
        EXPECT_FALSE(w.setBody(stale, 0));
        EXPECT_FALSE(w.setUserData(stale, 5));
    }
    // The refused calls must not have reached the slot's new owner, so its enabled flag, position
    // and user data still have their first values.
    ASSERT_NE(w.find(reused), nullptr);
    EXPECT_TRUE(w.find(reused)->enabled);
    EXPECT_EQ(w.find(reused)->pose.position, (Vec3{.5f, 0, 0}));
    EXPECT_EQ(w.find(reused)->userData, 0u);
    EXPECT_EQ(w.size(), 1u);
}

}  // namespace
}  // namespace fw
