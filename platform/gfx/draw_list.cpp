/*
 * Turns the added items into one instance array and batches that each name a contiguous range of
 * it. finish() sorts indices instead of the larger items, then walks them once, extending the last
 * batch while mesh, texture and transparency match. The output is rebuilt from items_ on each
 * call, so finishing twice does not duplicate draws.
 */
#include "platform/gfx/draw_list.h"

#include <algorithm>
#include <numeric>

namespace fw::gfx {

Instance Instance::at(Vec3 p, Quat q, Vec3 s, Color tint, float gloss, float flash) {
    return {{p.x, p.y, p.z}, flash, {q.x, q.y, q.z, q.w},
            {s.x, s.y, s.z}, gloss, {tint.r, tint.g, tint.b, tint.a}};
}

void DrawList::clear() {
    items_.clear();
    instances_.clear();
    batches_.clear();
}

void DrawList::finish() {
    order_.resize(items_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    // Stable: items that compare equal, such as see-through ones at the same depth, keep the order
    // they were added in.
    std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const DrawItem& x = items_[a];
        const DrawItem& y = items_[b];
        if (x.transparent != y.transparent) return !x.transparent;
        if (x.transparent) return x.depth > y.depth;
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return x.texture < y.texture;
    });
    instances_.clear();
    batches_.clear();
    instances_.reserve(items_.size());
    for (std::uint32_t i : order_) {
        const DrawItem& it = items_[i];
        // Items without a mesh are dropped here, so size() can exceed the instance count.
        if (it.mesh == 0) continue;
        auto index = std::uint32_t(instances_.size());
        instances_.push_back(it.instance);
        if (!batches_.empty()) {
            // Only the last batch can grow, as its range must stay contiguous: see-through meshes
            // A, A, B, A with one texture give three batches.
            Batch& last = batches_.back();
            if (last.mesh == it.mesh && last.texture == it.texture &&
                last.transparent == it.transparent) {
                ++last.count;
                continue;
            }
        }
        batches_.push_back({it.mesh, it.texture, it.transparent, index, 1});
    }
}

}  // namespace fw::gfx
