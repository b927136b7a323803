#pragma once
// Broadphase for colliders that never move: a hashed grid over the x/z plane (y is checked per
// candidate). Cells are twice the median member width, chosen again (and everything refiled)
// whenever the membership has doubled since the last choice. Each member is filed once, in the
// cell holding its centre; queries widen by the largest filed half extent, at most half a cell.
// Members wider than a cell sit in a short list checked linearly. Insert and erase are O(1)
// amortised.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/physics/geometry.h"

namespace fw {

class StaticGrid {
  public:
    // Files slot with its bounds; the slot must not already be a member.
    void insert(uint32_t slot, const Aabb& box);
    // Drops slot; the slot must be a member.
    void erase(uint32_t slot);
    bool contains(uint32_t slot) const { return slot < where_.size() && where_[slot] != kNone; }
    size_t size() const { return live_; }

    // Calls fn(slot) once per member whose bounds touch q.
    template <class Fn>
    void query(const Aabb& q, Fn&& fn) const;

    // Offers fn(slot) every member that may lie on the segment origin + t * dir, t in
    // [0, maxT], roughly in order of t; fn returns the nearest hit distance found so far (or
    // infinity), which lets the walk stop once no later cell can hold a nearer hit.
    template <class Fn>
    void raycast(Vec3 origin, Vec3 dir, float maxT, Fn&& fn) const;

  private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint32_t kLarge = 0xFFFFFFFEu;

    struct Entry {
        Aabb box;
        uint32_t slot;
    };
    struct Bucket {
        int64_t key;
        uint32_t cell;  // Index in cells_, kNone while the bucket is empty.
    };

    int32_t cellCoord(float v) const;
    static int64_t key(int32_t cx, int32_t cz) {
        return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) |
                                    static_cast<uint32_t>(cz));
    }
    static size_t hash(int64_t k) {
        uint64_t h = static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
    const std::vector<Entry>* find(int32_t cx, int32_t cz) const;
    uint32_t cellFor(int32_t cx, int32_t cz);
    void file(const Entry& e);
    void resize(float cellSize);
    template <class Fn>
    void visitCell(int32_t cx, int32_t cz, Fn&& fn) const;

    std::vector<uint32_t> where_;  // Per slot: its cell, kLarge or kNone.
    std::vector<std::vector<Entry>> cells_;
    std::vector<Bucket> buckets_;  // Open addressing, power-of-two size, at most half full.
    std::vector<Entry> large_;
    size_t live_ = 0, sizedFor_ = 0;
    float cellSize_ = 1, invCell_ = 1;
    float reachX_ = 0, reachZ_ = 0;  // Largest half extent of a filed member.
    int32_t minCx_ = 0, maxCx_ = -1, minCz_ = 0, maxCz_ = -1;
};

// ---- template definitions ----

inline int32_t StaticGrid::cellCoord(float v) const {
    constexpr float kLimit = 1 << 30;
    float c = std::floor(v * invCell_);
    c = c < -kLimit ? -kLimit : (c > kLimit ? kLimit : c);
    return static_cast<int32_t>(c);
}

inline const std::vector<StaticGrid::Entry>* StaticGrid::find(int32_t cx, int32_t cz) const {
    if (buckets_.empty()) return nullptr;
    int64_t k = key(cx, cz);
    size_t mask = buckets_.size() - 1;
    for (size_t i = hash(k) & mask;; i = (i + 1) & mask) {
        const Bucket& b = buckets_[i];
        if (b.cell == kNone) return nullptr;
        if (b.key == k) return &cells_[b.cell];
    }
}

template <class Fn>
void StaticGrid::visitCell(int32_t cx, int32_t cz, Fn&& fn) const {
    if (const std::vector<Entry>* c = find(cx, cz)) {
        for (const Entry& e : *c) fn(e);
    }
}

template <class Fn>
void StaticGrid::query(const Aabb& q, Fn&& fn) const {
    auto offer = [&](const Entry& e) {
        if (touches(e.box, q)) fn(e.slot);
    };
    int32_t x0 = std::max(cellCoord(q.min.x - reachX_), minCx_);
    int32_t x1 = std::min(cellCoord(q.max.x + reachX_), maxCx_);
    int32_t z0 = std::max(cellCoord(q.min.z - reachZ_), minCz_);
    int32_t z1 = std::min(cellCoord(q.max.z + reachZ_), maxCz_);
    if (x0 <= x1 && z0 <= z1) {
        double span = (double(x1) - x0 + 1) * (double(z1) - z0 + 1);
        if (span > double(cells_.size())) {
            for (const std::vector<Entry>& c : cells_) {
                for (const Entry& e : c) offer(e);
            }
        } else {
            for (int32_t cz = z0; cz <= z1; ++cz) {
                for (int32_t cx = x0; cx <= x1; ++cx) visitCell(cx, cz, offer);
            }
        }
    }
    for (const Entry& e : large_) offer(e);
}

template <class Fn>
void StaticGrid::raycast(Vec3 o, Vec3 d, float maxT, Fn&& fn) const {
    float best = std::numeric_limits<float>::infinity();
    auto offer = [&](const Entry& e) { best = fn(e.slot); };
    for (const Entry& e : large_) offer(e);
    if (cells_.empty() || minCx_ > maxCx_) return;

    // Clip the segment to the filed cells' extent, widened by one ring for members that reach
    // out of their own cell.
    float t0 = 0, t1 = maxT;
    float lo[2] = {float(minCx_ - 1) * cellSize_, float(minCz_ - 1) * cellSize_};
    float hi[2] = {float(maxCx_ + 2) * cellSize_, float(maxCz_ + 2) * cellSize_};
    float os[2] = {o.x, o.z}, ds[2] = {d.x, d.z};
    for (int a = 0; a < 2; ++a) {
        if (ds[a] == 0) {
            if (os[a] < lo[a] || os[a] > hi[a]) return;
            continue;
        }
        float ta = (lo[a] - os[a]) / ds[a], tb = (hi[a] - os[a]) / ds[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return;
    }

    int32_t c[2] = {cellCoord(o.x + d.x * t0), cellCoord(o.z + d.z * t0)};
    int32_t step[2];
    float tNext[2], tDelta[2];
    for (int a = 0; a < 2; ++a) {
        constexpr float kInf = std::numeric_limits<float>::infinity();
        if (ds[a] > 0) {
            step[a] = 1;
            tNext[a] = (float(c[a] + 1) * cellSize_ - os[a]) / ds[a];
            tDelta[a] = cellSize_ / ds[a];
        } else if (ds[a] < 0) {
            step[a] = -1;
            tNext[a] = (float(c[a]) * cellSize_ - os[a]) / ds[a];
            tDelta[a] = -cellSize_ / ds[a];
        } else {
            step[a] = 0;
            tNext[a] = kInf;
            tDelta[a] = kInf;
        }
    }
    int64_t budget = int64_t(maxCx_) - minCx_ + int64_t(maxCz_) - minCz_ + 8;
    while (budget-- > 0) {
        for (int32_t dz = -1; dz <= 1; ++dz) {
            for (int32_t dx = -1; dx <= 1; ++dx) visitCell(c[0] + dx, c[1] + dz, offer);
        }
        float exit = std::min({tNext[0], tNext[1], t1});
        // Every hit nearer than this cell's exit lies in a cell already walked.
        if (best <= exit || exit >= t1) return;
        int a = tNext[0] < tNext[1] ? 0 : 1;
        c[a] += step[a];
        tNext[a] += tDelta[a];
    }
}

}  // namespace fw
