/*
 * Turns a field's tile centres into back-and-forth passes. planLanes projects the tiles onto the
 * pass direction and its perpendicular, sorts them by perpendicular offset, cuts the sorted run
 * into strips no wider than the plan's width, and maps each strip's extent back to ground points.
 * longerAxis stands apart: planLanes does not call it, but its result fits the plan's direction.
 * No state is kept between calls.
 */
#include "apps/fieldwork/autopilot/lane_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fw::autopilot {

namespace {

float dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// A tile in plan coordinates: `along` the passes and `across` them.
struct Projected {
    float along;
    float across;
};

}  // namespace

Vec2 longerAxis(std::span<const Vec2> tiles) {
    if (tiles.empty()) return {1, 0};
    float minX = tiles[0].x, maxX = minX, minZ = tiles[0].y, maxZ = minZ;
    for (Vec2 t : tiles) {
        minX = std::min(minX, t.x), maxX = std::max(maxX, t.x);
        minZ = std::min(minZ, t.y), maxZ = std::max(maxZ, t.y);
    }
    return (maxZ - minZ) > (maxX - minX) ? Vec2{0, 1} : Vec2{1, 0};
}

std::vector<Lane> planLanes(std::span<const Vec2> tiles, const LanePlan& plan, Vec2 from) {
    std::vector<Lane> lanes;
    if (tiles.empty()) return lanes;
    float len = std::sqrt(dot2(plan.direction, plan.direction));
    // Dot products give distances only along a unit vector, so the direction is normalised here; a
    // zero one becomes {0, 1}.
    Vec2 dir = len > 0 ? Vec2{plan.direction.x / len, plan.direction.y / len} : Vec2{0, 1};
    Vec2 side{dir.y, -dir.x};
    // A negative width would let a strip take no tile, and the loop below would never advance;
    // with this floor each strip takes at least its first tile.
    float width = std::max(plan.width, 1e-3f);

    std::vector<Projected> points;
    points.reserve(tiles.size());
    for (Vec2 t : tiles) points.push_back({dot2(t, dir), dot2(t, side)});
    std::sort(points.begin(), points.end(),
              [](const Projected& a, const Projected& b) { return a.across < b.across; });

    // Greedy strips: each takes the tiles within one width of its first tile's offset, and its
    // line runs through the middle of the offsets it took, so every taken centre is within
    // width/2 of it.
    struct Strip {
        float across, minAlong, maxAlong;
    };
    std::vector<Strip> strips;
    for (std::size_t i = 0; i < points.size();) {
        float first = points[i].across;
        float last = first;
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        std::size_t j = i;
        // With width 2 and offsets 0, 1, 2, 3 the first strip takes 0 to 2 and runs at 1; the
        // second takes 3 and runs at 3.
        for (; j < points.size() && points[j].across <= first + width; ++j) {
            last = points[j].across;
            lo = std::min(lo, points[j].along);
            hi = std::max(hi, points[j].along);
        }
        strips.push_back({(first + last) / 2, lo, hi});
        i = j;
    }

    float fromAcross = dot2(from, side);
    float fromAlong = dot2(from, dir);
    // Strips are in rising offset, so the outer ones are front and back. Reversing the whole list
    // keeps neighbours adjacent.
    bool reverseOrder =
        std::abs(fromAcross - strips.back().across) < std::abs(fromAcross - strips.front().across);
    if (reverseOrder) std::reverse(strips.begin(), strips.end());
    const Strip& s0 = strips.front();
    bool forward = std::abs(fromAlong - s0.minAlong) <= std::abs(fromAlong - s0.maxAlong);

    auto at = [&](float along, float across) {
        return Vec2{dir.x * along + side.x * across, dir.y * along + side.y * across};
    };
    for (const Strip& s : strips) {
        // The lead is added before the swap, so it extends the pass outwards whichever way it is
        // driven.
        float a = s.minAlong - plan.lead, b = s.maxAlong + plan.lead;
        if (!forward) std::swap(a, b);
        lanes.push_back({at(a, s.across), at(b, s.across)});
        forward = !forward;
    }
    return lanes;
}

}  // namespace fw::autopilot
