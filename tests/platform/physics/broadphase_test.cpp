// The world against a brute-force model: random fields of tiles and triggers, bodies wandering
// over them, colliders added, removed, disabled and re-flagged between steps. Every step's
// contacts, events, ray casts and overlap queries must match testing every pair.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <utility>

#include "platform/physics/physics_world.h"

namespace fw {
namespace {

using PairSet = std::set<std::pair<uint32_t, uint32_t>>;

// The rule for which pairs count, geometry aside. A trigger of body 3 and a tile with body 0
// qualify; two triggers of body 3 don't, nor do two colliders without a body.
bool eligible(const ColliderDesc& a, const ColliderDesc& b) {
    return a.enabled && b.enabled && (a.isTrigger || b.isTrigger) &&
           (a.bodyId != 0 || b.bodyId != 0) && a.bodyId != b.bodyId;
}

// `live` mirrors every change made to the world, and the expected results are computed from it
// alone. The generator's seeds are fixed and failure messages carry the seed, so a failing run can
// be repeated with the same toolchain.
TEST(Broadphase, MatchesTestingEveryPair) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        auto uniform = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        auto chance = [&](float p) { return uniform(0, 1) < p; };
        auto randomStatic = [&] {
            ColliderDesc d;
            d.isTrigger = chance(.2f);
            if (chance(.15f)) {
                d.shape = Shape::sphere({}, uniform(.2f, 1.5f));
            } else {
                // About 3 boxes in 100 are 6 to 20 long, against .5 to 1.5 for the rest, so a
                // single collider can span many of its neighbours.
                float wide = chance(.03f) ? uniform(6, 20) : uniform(.5f, 1.5f);
                d.shape = Shape::box({}, {wide, uniform(.1f, 1), uniform(.5f, 1.5f)});
            }
            d.pose.position = {uniform(-30, 30), uniform(-.5f, .5f), uniform(-30, 30)};
            if (chance(.3f)) d.pose.rotation = Quat::euler({0, uniform(0, 360), 0});
            // The query mask 1u used below admits layer 0 and rejects layer 3.
            d.layer = chance(.5f) ? 0 : 3;
            return d;
        };

        PhysicsWorld w;
        // Keyed by slot index, and the ordering matters: pairs are built lower index first, the
        // last key sizes the arrays, and overlap results are expected in ascending order.
        std::map<uint32_t, std::pair<ColliderId, ColliderDesc>> live;
        auto add = [&](const ColliderDesc& d) {
            ColliderId id = w.add(d);
            live[id.index] = {id, d};
            return id;
        };
        auto pick = [&] {
            auto it = live.begin();
            // The distribution includes its upper bound, hence size - 1. The map can't be empty
            // here, because the 18 movers are never removed.
            std::advance(it, std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng));
            return it->first;
        };
        PairSet prev;
        // Dropping a pair from `prev` means no exit is expected for it, and that it counts as a
        // new enter if it overlaps again later.
        auto forget = [&](uint32_t index) {
            std::erase_if(prev,
                          [&](const auto& p) { return p.first == index || p.second == index; });
        };

        // 900 colliders over a 60 by 60 field is one per 4 square units, dense enough for
        // wandering bodies to meet some.
        for (int i = 0; i < 900; ++i) add(randomStatic());
        std::vector<ColliderId> movers;
        for (uint32_t body = 1; body <= 6; ++body) {
            for (int k = 0; k < 3; ++k) {
                // Each body gets a solid box, a trigger box and a trigger sphere, placed
                // independently of one another. Colliders that share a body must not pair even
                // when they meet.
                ColliderDesc d;
                d.bodyId = body;
                d.isTrigger = k != 0;
                d.shape = k == 2 ? Shape::sphere({}, .6f) : Shape::box({}, {1.2f, .8f, .7f});
                d.pose.position = {uniform(-30, 30), 0, uniform(-30, 30)};
                movers.push_back(add(d));
            }
        }

        for (int stepNo = 0; stepNo < 80; ++stepNo) {
            for (ColliderId m : movers) {
                // The binding refers into `live`, so editing `d` updates the model; the setPose
                // call then brings the world to the same state.
                auto& [id, d] = live[m.index];
                d.pose.position += Vec3{uniform(-1, 1), uniform(-.1f, .1f), uniform(-1, 1)};
                d.pose.rotation = Quat::euler({uniform(-10, 10), uniform(0, 360), 0});
                ASSERT_TRUE(w.setPose(id, d.pose));
            }
            for (int op = 0; op < 12; ++op) {
                float r = uniform(0, 1);
                uint32_t index = pick();
                auto& [id, d] = live[index];
                // Movers are kept from removal because their ids are posed at every step. A mover
                // that draws .3 to .55 falls through to the enable toggle, one that draws .7 to .8
                // to the trigger flip, and one from .9 up changes nothing.
                bool isMover = std::find(movers.begin(), movers.end(), id) != movers.end();
                if (r < .3f) {
                    add(randomStatic());
                } else if (r < .55f && !isMover) {
                    ASSERT_TRUE(w.remove(id));
                    EXPECT_FALSE(w.isAlive(id));
                    forget(index);
                    // Erasing leaves `id` and `d` dangling, so it has to be the last use of them.
                    live.erase(index);
                } else if (r < .7f) {
                    d.enabled = !d.enabled;
                    ASSERT_TRUE(w.setEnabled(id, d.enabled));
                    if (!d.enabled) forget(index);
                } else if (r < .8f && !isMover) {
                    d.pose.position += Vec3{uniform(-2, 2), 0, uniform(-2, 2)};
                    ASSERT_TRUE(w.setPose(id, d.pose));
                } else if (r < .9f) {
                    // Unlike disabling, this doesn't call `forget`: a pair that stops qualifying
                    // through a flag or body change is expected to send an exit at the next step.
                    d.isTrigger = !d.isTrigger;
                    ASSERT_TRUE(w.setTrigger(id, d.isTrigger));
                } else if (!isMover) {
                    // Body 9 is outside the movers' 1 to 6. Statics switched to it can pair with
                    // tiles or movers, but not with one another, since they share the body.
                    d.bodyId = d.bodyId ? 0 : 9;
                    ASSERT_TRUE(w.setBody(id, d.bodyId));
                }
            }
            w.step();

            PairSet expected;
            // Indexed by slot, so the size is the highest live index plus one. Slots of removed
            // colliders stay default and are never read.
            std::vector<WorldShape> shapes(live.rbegin()->first + 1);
            std::vector<Aabb> bounds(shapes.size());
            std::vector<std::pair<uint32_t, const ColliderDesc*>> flat;
            for (const auto& [index, entry] : live) {
                shapes[index] = toWorld(entry.second.shape, entry.second.pose);
                bounds[index] = boundsOf(shapes[index]);
                flat.push_back({index, &entry.second});
            }
            for (size_t a = 0; a < flat.size(); ++a) {
                for (size_t b = a + 1; b < flat.size(); ++b) {
                    uint32_t ia = flat[a].first, ib = flat[b].first;
                    // The cheap tests run before the exact one: the starting 918 colliders alone
                    // make 420903 pairs to go through.
                    if (touches(bounds[ia], bounds[ib]) &&
                        eligible(*flat[a].second, *flat[b].second) &&
                        overlaps(shapes[ia], shapes[ib])) {
                        // `flat` follows the map's order, so ia < ib, matching the order that
                        // reported contacts are checked for.
                        expected.insert({ia, ib});
                    }
                }
            }
            PairSet got;
            for (const ContactPair& p : w.contacts()) {
                EXPECT_LT(p.a.index, p.b.index);
                // Compares the whole id, not just the index, so an id left over from an earlier
                // occupant of the slot would show up.
                EXPECT_EQ(p.a, live[p.a.index].first);
                EXPECT_EQ(p.b, live[p.b.index].first);
                got.insert({p.a.index, p.b.index});
            }
            ASSERT_EQ(got, expected) << "seed " << seed << " step " << stepNo;

            PairSet enters, exits;
            for (const ContactEvent& e : w.events()) {
                (e.kind == ContactEvent::Kind::Enter ? enters : exits)
                    .insert({e.a.index, e.b.index});
            }
            PairSet wantEnters, wantExits;
            // Both differences rely on the sets being sorted. With prev {(1,5), (2,5)} and
            // expected {(2,5), (3,5)}, the enter is (3,5), the exit is (1,5), and (2,5) is silent.
            std::set_difference(expected.begin(), expected.end(), prev.begin(), prev.end(),
                                std::inserter(wantEnters, wantEnters.end()));
            std::set_difference(prev.begin(), prev.end(), expected.begin(), expected.end(),
                                std::inserter(wantExits, wantExits.end()));
            EXPECT_EQ(enters, wantEnters) << "seed " << seed << " step " << stepNo;
            EXPECT_EQ(exits, wantExits) << "seed " << seed << " step " << stepNo;
            prev = expected;

            for (int q = 0; q < 6; ++q) {
                Vec3 origin{uniform(-35, 35), uniform(-1, 3), uniform(-35, 35)};
                Vec3 dir = Vec3{uniform(-1, 1), uniform(-.3f, .1f), uniform(-1, 1)}.normalized();
                // One ray in each step points straight down, which gives it two direction
                // components of exactly zero.
                if (q == 0) dir = {0, -1, 0};
                float maxDistance = uniform(1, 80);
                bool includeTriggers = chance(.5f);
                uint32_t mask = chance(.5f) ? kAllLayers : 1u;
                std::optional<std::pair<float, uint32_t>> nearest;
                for (const auto& [index, entry] : live) {
                    const ColliderDesc& d = entry.second;
                    if (!d.enabled || (d.isTrigger && !includeTriggers) ||
                        !((mask >> d.layer) & 1u)) {
                        continue;
                    }
                    if (auto t = raycast(shapes[index], origin, dir, maxDistance)) {
                        // Pairs compare by distance and then by index, so of two hits at equal
                        // distance the lower index wins; the world must break ties the same way.
                        if (!nearest || std::make_pair(*t, index) < *nearest) nearest = {*t, index};
                    }
                }
                auto hit = w.raycast(origin, dir, maxDistance, mask, includeTriggers);
                ASSERT_EQ(hit.has_value(), nearest.has_value()) << "seed " << seed << " ray " << q;
                if (hit) {
                    EXPECT_EQ(hit->collider.index, nearest->second);
                    EXPECT_NEAR(hit->distance, nearest->first, 1e-3);
                }

                Vec3 center{uniform(-30, 30), 0, uniform(-30, 30)};
                Vec3 half{uniform(.2f, 4), uniform(.2f, 1), uniform(.2f, 4)};
                Quat rot = Quat::euler({0, uniform(0, 360), 0});
                // overlapBox takes half extents while Shape::box takes full sizes, hence the
                // doubling: a half of .2 becomes a box .4 wide.
                WorldShape probe = toWorld(Shape::box({}, half * 2.f), {center, rot, {1, 1, 1}});
                std::vector<ColliderId> want;
                for (const auto& [index, entry] : live) {
                    const ColliderDesc& d = entry.second;
                    if (d.enabled && ((mask >> d.layer) & 1u) &&
                        (includeTriggers || !d.isTrigger) && overlaps(probe, shapes[index])) {
                        want.push_back(entry.first);
                    }
                }
                // Compared as vectors, so the world must return ids in ascending index order and
                // without duplicates.
                EXPECT_EQ(w.overlapBox(center, half, rot, mask, includeTriggers), want);
            }
        }
    }
}

}  // namespace
}  // namespace fw
