// Trigger contacts of 4 bodies carrying 6 trigger volumes each, driving over a field of static
// 1 m box tiles. Our world's step against testing every volume with every tile, and against
// Box2D's dynamic AABB tree (x/z plane) holding the same tiles. Each iteration moves the bodies
// a little and computes the step's contacts and enter/exit events.
//
// Run: build/<dir>/bench/bench_physics_triggers --benchmark_min_time=0.2

#include <benchmark/benchmark.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/physics/physics_world.h"

namespace {

using fw::Aabb;
using fw::Pose;
using fw::Quat;
using fw::Shape;
using fw::Vec3;
using fw::WorldShape;

// Finds the same trigger contacts in three ways and times each. Scene is a pure function of tile
// index, volume index and step number, so each variant sees identical geometry for a given step.
// Naive and Box2dTree collect pair keys in a list and hand it to Differ, whose prev then holds the
// current step's set. The pairs() methods translate each variant's own ids into one common
// numbering, and agree() compares those sets before run() times a freshly built variant.
constexpr int kBodies = 4;
constexpr int kVolumesPerBody = 6;
constexpr int kVolumes = kBodies * kVolumesPerBody;
// Bit 32 lies above every 32-bit tile index, so volume 5 (4294967301) can't be mistaken for tile
// 5, and a tile sorts before a volume in a pair.
constexpr uint64_t kVolumeTag = uint64_t{1} << 32;

using PairSet = std::set<std::pair<uint64_t, uint64_t>>;

// A field of tiles and the bodies' paths. Every field size holds the same driving area, so
// contacts are the same whatever the number of tiles.
struct Scene {
    int cols = 0, rows = 0;
    float volumeScale = 1;

    explicit Scene(int tiles, float scale = 1) : volumeScale(scale) {
        switch (tiles) {
            case 1000:
                cols = 40, rows = 25;
                break;
            case 10000:
                cols = 100, rows = 100;
                break;
            default:
                // 100000 tiles give 400 x 250. The division rounds down, so a count that is not a
                // multiple of 400 yields fewer tiles, and tiles() reports the real number.
                cols = 400, rows = tiles / 400;
                break;
        }
    }
    int tiles() const { return cols * rows; }

    Pose tilePose(int t) const {
        // Tile tops lie at y = 0, and tile t covers a whole unit cell: with 40 columns, tile 43 is
        // column 3, row 1, centred at (3.5, -.1, 1.5).
        return {{float(t % cols) + .5f, -.1f, float(t / cols) + .5f}, {}, {1, 1, 1}};
    }
    static Shape tileShape() { return Shape::box({}, {1, .2f, 1}); }
    Shape volumeShape() const { return Shape::box({}, Vec3{.9f, .6f, .9f} * volumeScale); }

    // Each body circles its own centre; its volumes sit in a 3 x 2 block turned with it.
    Pose volumePose(int v, int64_t step) const {
        int body = v / kVolumesPerBody, slot = v % kVolumesPerBody;
        // The low bit of the body index picks x and the next one z, so body 1 circles (22, 8) and
        // body 2 circles (9, 17).
        float cx = body % 2 ? 22.f : 9.f, cz = body / 2 ? 17.f : 8.f;
        // A step advances the angle by .013 rad, about 4 cm along the 3 m circle. The 1.7 rad per
        // body keeps the bodies out of phase.
        float angle = float(step) * .013f + float(body) * 1.7f;
        float yaw = angle * 57.29578f + 90.f;
        Quat q = Quat::euler({0, yaw, 0});
        // At scale 1 a volume spans y from -.1 to .5, so it dips below the tile tops and touches
        // the tiles it passes over.
        Vec3 centre{cx + 3.f * std::cos(angle), .2f, cz + 3.f * std::sin(angle)};
        // Slot 3 is column 0, row 1, which gives (-1, 0, .5) * 1.25 = (-1.25, 0, .625) at scale 1.
        // Scaling the offset along with the size keeps the block's proportions.
        Vec3 offset = Vec3{float(slot % 3) - 1.f, 0, float(slot / 3) - .5f} * 1.25f * volumeScale;
        return {centre + q * offset, q, {1, 1, 1}};
    }
};

std::vector<WorldShape> volumeShapes(const Scene& s, int64_t step) {
    std::vector<WorldShape> out;
    for (int v = 0; v < kVolumes; ++v)
        out.push_back(fw::toWorld(s.volumeShape(), s.volumePose(v, step)));
    return out;
}

// Diffs sorted pair keys against the previous step's and counts enters and exits, the work
// every variant does after finding its pairs.
struct Differ {
    std::vector<uint64_t> prev, enters, exits;
    // Takes over the caller's list: after the swap now holds the previous step's keys, so the
    // caller must clear it before refilling. prev stays sorted from its own call, as
    // set_difference requires. With prev {1, 2, 3} and now {2, 3, 5}, enters is {5} and exits is
    // {1}; on the first call every key enters.
    void apply(std::vector<uint64_t>& now) {
        std::sort(now.begin(), now.end());
        enters.clear();
        exits.clear();
        std::set_difference(now.begin(), now.end(), prev.begin(), prev.end(),
                            std::back_inserter(enters));
        std::set_difference(prev.begin(), prev.end(), now.begin(), now.end(),
                            std::back_inserter(exits));
        prev.swap(now);
    }
};

// The smaller id goes in the high half, so key(7, 3) and key(3, 7) are equal. Widening comes
// before the shift because shifting a 32-bit value by 32 is undefined.
uint64_t key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t{a} << 32) | b;
}

// ---- ours ----

struct Ours {
    fw::PhysicsWorld world;
    std::vector<fw::ColliderId> volumes;
    // Held by reference, so the Scene must outlive this object.
    const Scene& scene;

    explicit Ours(const Scene& s) : scene(s) {
        for (int t = 0; t < s.tiles(); ++t) {
            fw::ColliderDesc d;
            d.shape = Scene::tileShape();
            d.pose = s.tilePose(t);
            d.userData = uint64_t(t);
            world.add(d);
        }
        for (int v = 0; v < kVolumes; ++v) {
            fw::ColliderDesc d;
            d.shape = s.volumeShape();
            d.pose = s.volumePose(v, 0);
            d.isTrigger = true;
            // Volumes 0 to 5 get body id 1, and volumes 18 to 23 get 4.
            d.bodyId = uint32_t(v / kVolumesPerBody + 1);
            d.userData = kVolumeTag | uint64_t(v);
            volumes.push_back(world.add(d));
        }
    }
    void step(int64_t k) {
        // All volumes move before the world steps, so contacts between bodies are found with both
        // at step k.
        for (int v = 0; v < kVolumes; ++v)
            world.setPose(volumes[size_t(v)], scene.volumePose(v, k));
        world.step();
    }
    PairSet pairs() const {
        PairSet out;
        for (const fw::ContactPair& p : world.contacts()) {
            // Collider ids belong to the world, so userData supplies the numbering shared with the
            // other variants. Nothing here removes a collider, so the lookups are dereferenced
            // directly.
            uint64_t a = world.find(p.a)->userData, b = world.find(p.b)->userData;
            out.insert({std::min(a, b), std::max(a, b)});
        }
        return out;
    }
};

// ---- every volume against every tile ----

struct Naive {
    std::vector<WorldShape> tiles;
    std::vector<Aabb> tileBoxes;
    std::vector<uint64_t> found;
    Differ differ;
    const Scene& scene;

    explicit Naive(const Scene& s) : scene(s) {
        for (int t = 0; t < s.tiles(); ++t) {
            tiles.push_back(fw::toWorld(Scene::tileShape(), s.tilePose(t)));
            tileBoxes.push_back(fw::boundsOf(tiles.back()));
        }
    }
    void step(int64_t k) {
        std::vector<WorldShape> vols = volumeShapes(scene, k);
        found.clear();
        // Tiles and volumes share one id range: with 1000 tiles, volume 5 has id 1005.
        uint32_t base = uint32_t(tiles.size());
        for (int v = 0; v < kVolumes; ++v) {
            const WorldShape& vs = vols[size_t(v)];
            Aabb vb = fw::boundsOf(vs);
            for (size_t t = 0; t < tiles.size(); ++t) {
                // The bounds test comes first to spare the exact overlap test for distant tiles.
                // Tile bounds are computed once, since tiles don't move.
                if (fw::touches(vb, tileBoxes[t]) && fw::overlaps(vs, tiles[t])) {
                    found.push_back(key(uint32_t(t), base + uint32_t(v)));
                }
            }
            // Starting at v + 1 reports each volume pair once. Volumes of one body are skipped;
            // spaced 1.25 apart and .9 wide, they could not meet anyway.
            for (int u = v + 1; u < kVolumes; ++u) {
                if (u / kVolumesPerBody != v / kVolumesPerBody &&
                    fw::overlaps(vs, vols[size_t(u)])) {
                    found.push_back(key(base + uint32_t(v), base + uint32_t(u)));
                }
            }
        }
        differ.apply(found);
    }
    PairSet pairs() const { return toSet(differ.prev, uint32_t(tiles.size())); }

    // Undoes key() and the id offset: with base 1000, the key of 3 and 1005 becomes the pair (3,
    // kVolumeTag | 5).
    static PairSet toSet(const std::vector<uint64_t>& keys, uint32_t base) {
        auto data = [base](uint32_t i) {
            return i >= base ? kVolumeTag | uint64_t(i - base) : uint64_t(i);
        };
        PairSet out;
        for (uint64_t k : keys) {
            uint64_t a = data(uint32_t(k >> 32)), b = data(uint32_t(k));
            out.insert({std::min(a, b), std::max(a, b)});
        }
        return out;
    }
};

// ---- Box2D's dynamic tree over the x/z plane ----

b2AABB flat(const Aabb& b) {
    b2AABB out;
    out.lowerBound.Set(b.min.x, b.min.z);
    out.upperBound.Set(b.max.x, b.max.z);
    return out;
}

struct Box2dTree {
    b2DynamicTree tree;
    std::vector<WorldShape> tiles;
    std::vector<int32> volumeProxies;
    std::vector<WorldShape> vols;
    std::vector<uint64_t> found;
    Differ differ;
    const Scene& scene;
    uint32_t base;

    explicit Box2dTree(const Scene& s) : scene(s), base(uint32_t(s.tiles())) {
        for (int t = 0; t < s.tiles(); ++t) {
            tiles.push_back(fw::toWorld(Scene::tileShape(), s.tilePose(t)));
            // The user data pointer carries the integer id itself and is never dereferenced.
            tree.CreateProxy(flat(fw::boundsOf(tiles.back())),
                             reinterpret_cast<void*>(static_cast<uintptr_t>(t)));
        }
        // step() measures each volume's displacement from vols, so it must hold the poses the
        // proxies are created with.
        vols = volumeShapes(s, 0);
        for (int v = 0; v < kVolumes; ++v) {
            volumeProxies.push_back(tree.CreateProxy(
                flat(fw::boundsOf(vols[size_t(v)])),
                reinterpret_cast<void*>(static_cast<uintptr_t>(base + uint32_t(v)))));
        }
    }

    struct Query {
        Box2dTree* self;
        uint32_t v;
        // Called by the tree for each proxy whose stored box meets the query box. Returning true
        // continues the search; false would end it and lose contacts.
        bool QueryCallback(int32 proxy) {
            auto other = uint32_t(reinterpret_cast<uintptr_t>(self->tree.GetUserData(proxy)));
            const WorldShape& vs = self->vols[v];
            if (other < self->base) {
                if (fw::overlaps(vs, self->tiles[other])) {
                    self->found.push_back(key(other, self->base + v));
                }
            } else {
                uint32_t u = other - self->base;
                // The query also returns the volume's own proxy and finds volume pairs from both
                // sides; u > v drops the first and keeps one of the two.
                if (u > v && u / kVolumesPerBody != v / kVolumesPerBody &&
                    fw::overlaps(vs, self->vols[u])) {
                    self->found.push_back(key(self->base + v, other));
                }
            }
            return true;
        }
    };

    void step(int64_t k) {
        std::vector<WorldShape> next = volumeShapes(scene, k);
        for (int v = 0; v < kVolumes; ++v) {
            Vec3 d = next[size_t(v)].center - vols[size_t(v)].center;
            // The tree stores enlarged boxes and stretches them along the displacement, so a small
            // move often needs no reinsertion.
            tree.MoveProxy(volumeProxies[size_t(v)], flat(fw::boundsOf(next[size_t(v)])),
                           b2Vec2(d.x, d.z));
        }
        // The swap must follow the displacement loop, which needs the old centres, and precede the
        // queries, whose callback reads the new shapes from vols.
        vols.swap(next);
        found.clear();
        for (int v = 0; v < kVolumes; ++v) {
            Query q{this, uint32_t(v)};
            tree.Query(&q, flat(fw::boundsOf(vols[size_t(v)])));
        }
        differ.apply(found);
    }
    PairSet pairs() const { return Naive::toSet(differ.prev, base); }
};

// Steps all three at the same poses and checks they agree; false (and the state skipped) if not.
bool agree(benchmark::State& state, const Scene& scene) {
    Ours ours(scene);
    Naive naive(scene);
    Box2dTree tree(scene);
    for (int64_t k : {0, 1, 57, 240, 241}) {
        ours.step(k);
        naive.step(k);
        tree.step(k);
        PairSet o = ours.pairs();
        if (o.empty() || o != naive.pairs() || o != tree.pairs()) {
            state.SkipWithError("contact sets differ between ours, all pairs and Box2D");
            return false;
        }
    }
    return true;
}

template <class Impl>
void run(benchmark::State& state, const Scene& scene) {
    if (!agree(state, scene)) return;
    // Built after the check and outside the timed loop, so neither set-up nor the agreement steps
    // count, and timing starts from step 0 poses.
    Impl impl(scene);
    int64_t k = 0;
    double contacts = 0;
    for (auto _ : state) {
        impl.step(++k);
        if constexpr (std::is_same_v<Impl, Ours>) {
            contacts += double(impl.world.contacts().size());
        } else {
            contacts += double(impl.differ.prev.size());
        }
    }
    state.counters["tiles"] = double(scene.tiles());
    // kAvgIterations divides the sum by the iteration count, giving mean contacts per step.
    state.counters["contacts"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
}

void BM_OurStep(benchmark::State& state) {
    // The temporary Scene lives until run() returns, which covers the references the variants
    // keep.
    run<Ours>(state, Scene(int(state.range(0))));
}
void BM_AllPairs(benchmark::State& state) {
    run<Naive>(state, Scene(int(state.range(0))));
}
void BM_Box2dTree(benchmark::State& state) {
    run<Box2dTree>(state, Scene(int(state.range(0))));
}

// Same field, volumes scaled up: cost follows the number of contacts.
void BM_OurStepByVolumeScale(benchmark::State& state) {
    run<Ours>(state, Scene(10000, float(state.range(0))));
}
void BM_Box2dTreeByVolumeScale(benchmark::State& state) {
    run<Box2dTree>(state, Scene(10000, float(state.range(0))));
}

BENCHMARK(BM_OurStep)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Box2dTree)->Arg(1000)->Arg(10000)->Arg(100000);
// At 100000 tiles this makes 24 x 100000 = 2.4 million bounds tests per step.
BENCHMARK(BM_AllPairs)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_OurStepByVolumeScale)->Arg(1)->Arg(2)->Arg(4);
BENCHMARK(BM_Box2dTreeByVolumeScale)->Arg(1)->Arg(2)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
