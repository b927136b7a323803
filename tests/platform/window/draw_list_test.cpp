// The 3D world's draw list and particle pool, without a GL context.

#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/draw_list.h"
#include "platform/window/world3d/particles.h"

namespace fw {
namespace {

using gfx::Batch;
using gfx::DrawItem;
using gfx::DrawList;

// The x position serves as the item's tag: after sorting, a test reads pos[0] of an instance to
// learn which added item ended up there.
DrawItem item(gfx::MeshId mesh, gfx::TextureId texture, float x, bool transparent = false,
              int layer = 0, float depth = 0) {
    DrawItem d;
    d.mesh = mesh;
    d.texture = texture;
    d.transparent = transparent;
    d.layer = layer;
    d.depth = depth;
    d.instance = gfx::Instance::at({x, 0, 0}, {}, {1, 1, 1}, {1, 1, 1, 1});
    return d;
}

TEST(DrawListTest, OpaqueItemsShareOneBatchPerLayerMeshAndTexture) {
    DrawList list;
    // Interleaved as a scene walk meets them; the ground (layer 1) added first.
    list.add(item(1, 5, 0, false, 1));
    list.add(item(2, 0, 1));
    list.add(item(3, 0, 2));
    list.add(item(2, 0, 3));
    list.add(item(1, 5, 4, false, 1));
    list.add(item(2, 7, 5));
    list.add(item(3, 0, 6));
    list.add(item(0, 0, 7));  // No mesh: dropped.
    list.finish();
    struct Want {
        gfx::MeshId mesh;
        gfx::TextureId texture;
        std::uint32_t count;
    };
    // Layer comes first, then mesh, then texture. By their x tags the instances end up as 1, 3, 5,
    // 2, 6, 0, 4, so mesh 2 splits in two by texture and the ground, though added first, closes
    // the list.
    const std::vector<Want> want = {{2, 0, 2}, {2, 7, 1}, {3, 0, 2}, {1, 5, 2}};
    ASSERT_EQ(list.batches().size(), want.size());
    // Runs through 0, 2, 3, 5: each batch must start where the one before it ended, with no gap or
    // overlap.
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Batch& b = list.batches()[i];
        EXPECT_EQ(b.mesh, want[i].mesh) << i;
        EXPECT_EQ(b.texture, want[i].texture) << i;
        EXPECT_EQ(b.count, want[i].count) << i;
        EXPECT_EQ(b.first, first) << "batches cover the instances in order";
        first += b.count;
    }
    // Eight items were added and the one without a mesh leaves no instance behind.
    EXPECT_EQ(list.instances().size(), 7u);
    // Within a batch the items keep the order they came in.
    EXPECT_EQ(list.instances()[0].pos[0], 1);
    EXPECT_EQ(list.instances()[1].pos[0], 3);
    EXPECT_EQ(list.instances()[5].pos[0], 0) << "the ground goes last";
}

// Depth order outranks batching here. Mesh 4 is drawn at depths 30, 25 and 5, but mesh 5 at depth
// 20 lies between, so the last one needs a batch of its own; merging all three would blend them in
// the wrong order.
TEST(DrawListTest, SeeThroughItemsGoFarToNearAfterTheOpaqueOnes) {
    DrawList list;
    list.add(item(4, 0, 0, true, 0, 5));
    list.add(item(4, 0, 1, true, 0, 30));
    list.add(item(2, 0, 2));
    list.add(item(5, 0, 3, true, 0, 20));
    list.add(item(4, 0, 4, true, 0, 25));
    list.finish();
    const auto& b = list.batches();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_FALSE(b[0].transparent);
    // 30 and 25 are neighbours in depth order and share a mesh: one batch; then 20, then 5.
    EXPECT_EQ(b[1].mesh, 4u);
    EXPECT_EQ(b[1].count, 2u);
    EXPECT_EQ(b[2].mesh, 5u);
    EXPECT_EQ(b[3].mesh, 4u);
    // The opaque item holds instance 0, so the see-through ones start at 1 with the farthest
    // (depth 30, tag 1) and end at 4 with the nearest (depth 5, tag 0).
    EXPECT_EQ(list.instances()[1].pos[0], 1);
    EXPECT_EQ(list.instances()[4].pos[0], 0);
}

TEST(DrawListTest, ClearStartsAnEmptyFrame) {
    DrawList list;
    list.add(item(1, 0, 0));
    list.finish();
    list.clear();
    // Finishing again without adding anything shows that clear also forgets the pending items, not
    // just the finished batches.
    list.finish();
    EXPECT_TRUE(list.batches().empty());
    EXPECT_TRUE(list.instances().empty());
}

TEST(ParticlePoolTest, ReusesDeadParticlesAndDropsWhenFull) {
    window::world3d::ParticlePool pool(4);
    window::world3d::ParticleSpec spec;
    spec.life = 1;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pool.emit(spec));
    EXPECT_FALSE(pool.emit(spec)) << "a full pool drops the new particle";
    EXPECT_EQ(pool.live(), 4u);
    pool.update(0.5f);
    EXPECT_EQ(pool.live(), 4u);
    // The age is now 0.5 + 0.6 = 1.1, past the life of 1, so all four slots must be free for the
    // next round of emits.
    pool.update(0.6f);
    EXPECT_EQ(pool.live(), 0u) << "aged out";
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pool.emit(spec)) << "slots come back";
    EXPECT_EQ(pool.capacity(), 4u);
}

TEST(ParticlePoolTest, ParticlesMoveGrowAndFade) {
    window::world3d::ParticlePool pool(8);
    window::world3d::ParticleSpec spec;
    spec.position = {0, 1, 0};
    spec.velocity = {2, 0, 0};
    spec.life = 1;
    spec.startSize = 0.2f;
    spec.endSize = 1.2f;
    spec.color = {1, 0, 0, 0.8f};
    pool.emit(spec);
    pool.update(0.5f);
    std::vector<gfx::Particle> out;
    pool.collect(out);
    ASSERT_EQ(out.size(), 1u);
    // After half of its life the particle has moved 2 * 0.5 = 1 along x, and its size is halfway
    // between 0.2 and 1.2, which is 0.7.
    EXPECT_NEAR(out[0].pos[0], 1.0f, 1e-4f);
    EXPECT_NEAR(out[0].size, 0.7f, 1e-4f);
    EXPECT_NEAR(out[0].color[3], 0.8f, 1e-4f) << "full strength until its last third";
    // The age becomes 0.9, inside the last third of the life. A linear fade over that third would
    // leave 0.8 * 0.3 = 0.24 of alpha.
    pool.update(0.4f);
    out.clear();
    pool.collect(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_LT(out[0].color[3], 0.3f) << "fading out";
    // Nothing sinks under the ground.
    window::world3d::ParticleSpec falling;
    // Unchecked, half a second at -5 would take it from 0.5 down to -2.
    falling.position = {0, 0.5f, 0};
    falling.velocity = {0, -5, 0};
    pool.emit(falling);
    pool.update(0.5f);
    out.clear();
    pool.collect(out);
    for (const gfx::Particle& p : out) EXPECT_GE(p.pos[1], 0.0f);
}

}  // namespace
}  // namespace fw
