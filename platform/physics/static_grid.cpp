/*
 * Files static boxes by their centre on the x/z plane into square cells found through a hash
 * table, with boxes wider than a cell in a separate list. where_ records the cell or list of each
 * slot, so erase() searches just that one. As the membership grows, insert() picks a new cell size
 * from the median width and resize() files everything again.
 */
#include "platform/physics/static_grid.h"

#include <bit>

namespace fw {

namespace {
constexpr float kCellsPerMedianWidth = 2;
float width(const Aabb& b) {
    return std::max(b.max.x - b.min.x, b.max.z - b.min.z);
}
}  // namespace

void StaticGrid::insert(uint32_t slot, const Aabb& box) {
    if (slot >= where_.size()) where_.resize(slot + 1, kNone);
    ++live_;
    Entry e{box, slot};
    // After sizing for 8 members, the 17th triggers the next sizing. The new entry joins large_
    // first so that resize() collects it with the others.
    if (live_ > 2 * sizedFor_) {
        // Refiling everything at each doubling keeps the cell size near the members' widths at
        // an amortised constant cost per insert.
        large_.push_back(e);
        where_[slot] = kLarge;
        std::vector<float> widths;
        widths.reserve(live_);
        for (const auto& c : cells_) {
            for (const Entry& f : c) widths.push_back(width(f.box));
        }
        for (const Entry& f : large_) widths.push_back(width(f.box));
        auto mid = widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2);
        std::nth_element(widths.begin(), mid, widths.end());
        // Widths 1, 2 and 6 have median 2, so cells become 4 wide and the 6 goes to large_. The
        // floor keeps zero-width boxes from giving a zero cell size and an infinite inverse.
        resize(std::max(*mid * kCellsPerMedianWidth, 1e-3f));
        return;
    }
    file(e);
}

// The slot must be filed, since where_ is used as an index unchecked.
void StaticGrid::erase(uint32_t slot) {
    uint32_t at = where_[slot];
    std::vector<Entry>& list = at == kLarge ? large_ : cells_[at];
    auto it =
        std::find_if(list.begin(), list.end(), [slot](const Entry& e) { return e.slot == slot; });
    *it = list.back();
    list.pop_back();
    where_[slot] = kNone;
    --live_;
}

uint32_t StaticGrid::cellFor(int32_t cx, int32_t cz) {
    // At least half the buckets stay empty, so each probe ends. The count stays a power of two, as
    // the mask needs: with 8 cells, the next call grows 16 buckets to 32.
    if (2 * (cells_.size() + 1) > buckets_.size()) {
        std::vector<Bucket> old;
        old.swap(buckets_);
        buckets_.assign(std::max<size_t>(16, old.size() * 2), Bucket{0, kNone});
        size_t mask = buckets_.size() - 1;
        for (const Bucket& b : old) {
            if (b.cell == kNone) continue;
            size_t i = hash(b.key) & mask;
            while (buckets_[i].cell != kNone) i = (i + 1) & mask;
            buckets_[i] = b;
        }
    }
    int64_t k = key(cx, cz);
    size_t mask = buckets_.size() - 1;
    size_t i = hash(k) & mask;
    for (; buckets_[i].cell != kNone; i = (i + 1) & mask) {
        if (buckets_[i].key == k) return buckets_[i].cell;
    }
    buckets_[i] = {k, static_cast<uint32_t>(cells_.size())};
    cells_.emplace_back();
    minCx_ = std::min(minCx_, cx);
    maxCx_ = std::max(maxCx_, cx);
    minCz_ = std::min(minCz_, cz);
    maxCz_ = std::max(maxCz_, cz);
    return buckets_[i].cell;
}

void StaticGrid::file(const Entry& e) {
    if (width(e.box) > cellSize_) {
        large_.push_back(e);
        where_[e.slot] = kLarge;
        return;
    }
    int32_t cx = cellCoord((e.box.min.x + e.box.max.x) * .5f);
    int32_t cz = cellCoord((e.box.min.z + e.box.max.z) * .5f);
    uint32_t cell = cellFor(cx, cz);
    cells_[cell].push_back(e);
    where_[e.slot] = cell;
    // A box may stick out of the cell holding its centre, by at most this largest half width.
    reachX_ = std::max(reachX_, (e.box.max.x - e.box.min.x) * .5f);
    reachZ_ = std::max(reachZ_, (e.box.max.z - e.box.min.z) * .5f);
}

void StaticGrid::resize(float cellSize) {
    std::vector<Entry> all;
    all.reserve(live_);
    for (const auto& c : cells_) all.insert(all.end(), c.begin(), c.end());
    all.insert(all.end(), large_.begin(), large_.end());
    // File in slot order so a cell's members, and so query callbacks, keep one order.
    std::sort(all.begin(), all.end(),
              [](const Entry& a, const Entry& b) { return a.slot < b.slot; });

    cells_.clear();
    buckets_.clear();
    large_.clear();
    reachX_ = reachZ_ = 0;
    minCx_ = minCz_ = std::numeric_limits<int32_t>::max();
    maxCx_ = maxCz_ = std::numeric_limits<int32_t>::min();
    // Set before the loop below, because file() compares widths with the new cell size.
    cellSize_ = cellSize;
    invCell_ = 1 / cellSize;
    sizedFor_ = live_;
    buckets_.assign(std::bit_ceil(std::max<size_t>(16, live_)), Bucket{0, kNone});
    for (const Entry& e : all) file(e);
}

}  // namespace fw
