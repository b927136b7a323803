/*
 * Checks the lanes planned for driving a vehicle over a field of tiles. Tile grids with known
 * sizes go into planLanes together with a direction, a working width, a lead and the vehicle's
 * position. The tests then check the number of lanes, that each tile is covered, that neighbouring
 * lanes run opposite ways, and where the first one starts. The last test covers longerAxis, which
 * picks a direction from the extent of the tiles.
 */
#include "apps/fieldwork/autopilot/lane_planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fw::autopilot {
namespace {

// Tiles are stored row by row, so the tile at column c and row r has index r * columns + c.
std::vector<Vec2> grid(int columns, int rows, float spacing, Vec2 origin = {}) {
    std::vector<Vec2> out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            out.push_back({origin.x + c * spacing, origin.y + r * spacing});
    return out;
}

float dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Some lane passes over the tile: its centre within width/2 of the line, between the ends.
bool covered(Vec2 tile, const std::vector<Lane>& lanes, float width) {
    for (const Lane& l : lanes) {
        Vec2 d{l.end.x - l.start.x, l.end.y - l.start.y};
        // Must not be zero, as it is divided by below. With the lead of 3 used by the caller, even
        // a single tile gets a lane 6 long.
        float len = std::sqrt(dot2(d, d));
        Vec2 u{d.x / len, d.y / len};
        Vec2 rel{tile.x - l.start.x, tile.y - l.start.y};
        float along = dot2(rel, u);
        // The cross product with a unit vector gives the distance from the line; the small margin
        // below absorbs float rounding at the lane's edge.
        float across = std::abs(rel.x * u.y - rel.y * u.x);
        if (along >= 0 && along <= len && across <= width / 2 + 1e-4f) return true;
    }
    return false;
}

TEST(PlanLanes, CoversEveryTileAndAlternatesDirection) {
    struct Case {
        std::string name;
        std::vector<Vec2> tiles;
        Vec2 direction;
        float width;
        std::size_t lanes;
    };
    std::vector<Vec2> holes = grid(6, 6, 2);
    // Removes indices 14 to 21 of a six-wide grid: row 2 keeps columns 0 and 1, row 3 keeps 4 and
    // 5.
    holes.erase(holes.begin() + 14, holes.begin() + 22);  // Two rows with gaps in the middle.
    // A lane takes in tile lines whose spread fits its width. Five columns 2 apart at width 4.1
    // give one lane of three, spanning 4, and one of two. On the diagonal, the 4 by 4 grid has
    // seven lines about 1.41 apart; width 2 holds two of them, so four lanes are needed. The
    // direction {1, 1} shows that it need not have unit length.
    const Case cases[] = {
        {"one row per lane", grid(5, 8, 2), {0, 1}, 1.0f, 5},
        {"two rows per lane", grid(5, 8, 2), {0, 1}, 2.5f, 3},
        {"three rows, then two", grid(5, 8, 2), {0, 1}, 4.1f, 2},
        {"along x", grid(5, 8, 2, {10, -4}), {1, 0}, 2.5f, 4},
        {"ragged field", holes, {0, 1}, 2.5f, 3},
        {"one tile", {{3, 3}}, {0, 1}, 2.0f, 1},
        {"diagonal passes", grid(4, 4, 2), {1, 1}, 2.0f, 4},
    };
    for (const Case& c : cases) {
        LanePlan plan{c.direction, c.width, 3};
        auto lanes = planLanes(c.tiles, plan, {-20, -20});
        EXPECT_EQ(lanes.size(), c.lanes) << c.name;
        for (Vec2 t : c.tiles)
            EXPECT_TRUE(covered(t, lanes, c.width)) << c.name << ": tile " << t.x << "," << t.y;
        for (std::size_t i = 1; i < lanes.size(); ++i) {
            Vec2 a{lanes[i - 1].end.x - lanes[i - 1].start.x,
                   lanes[i - 1].end.y - lanes[i - 1].start.y};
            Vec2 b{lanes[i].end.x - lanes[i].start.x, lanes[i].end.y - lanes[i].start.y};
            // A negative dot product means the two lanes point opposite ways, so the vehicle can
            // turn from one into the next.
            EXPECT_LT(dot2(a, b), 0) << c.name << ": lanes " << i - 1 << " and " << i;
        }
    }
}

TEST(PlanLanes, RunsTheLeadBeyondTheOuterTilesOfEachLane) {
    auto lanes = planLanes(grid(1, 4, 2), LanePlan{{0, 1}, 2, 5}, {0, -10});
    ASSERT_EQ(lanes.size(), 1u);
    // The tiles reach from 0 to 6, and the lead of 5 is added at both ends: -5 and 11.
    EXPECT_FLOAT_EQ(lanes[0].start.y, -5);
    EXPECT_FLOAT_EQ(lanes[0].end.y, 11);
    EXPECT_FLOAT_EQ(lanes[0].start.x, 0);
}

TEST(PlanLanes, StartsAtTheCornerNearestTheVehicle) {
    struct Case {
        Vec2 from;
        Vec2 firstStart;  // Before the lead is added: the nearest outer tile.
    };
    const Case cases[] = {
        {{-5, -5}, {0, 0}}, {{20, -5}, {8, 0}}, {{-5, 30}, {0, 14}}, {{20, 30}, {8, 14}}};
    for (const Case& c : cases) {
        // With width 1 each column has its own lane, and with no lead a lane starts exactly on its
        // outer tile, so the start can be compared with a corner of the grid.
        auto lanes = planLanes(grid(5, 8, 2), LanePlan{{0, 1}, 1, 0}, c.from);
        ASSERT_FALSE(lanes.empty());
        EXPECT_FLOAT_EQ(lanes.front().start.x, c.firstStart.x) << c.from.x << "," << c.from.y;
        EXPECT_FLOAT_EQ(lanes.front().start.y, c.firstStart.y) << c.from.x << "," << c.from.y;
    }
}

TEST(PlanLanes, NoTilesNoLanes) {
    EXPECT_TRUE(planLanes({}, LanePlan{}, {0, 0}).empty());
}

TEST(LongerAxis, FollowsTheLongerSideOfTheTiles) {
    EXPECT_EQ(longerAxis(grid(5, 8, 2)).y, 1);
    EXPECT_EQ(longerAxis(grid(8, 5, 2)).x, 1);
    // Equal sides and an empty field both give x.
    EXPECT_EQ(longerAxis(grid(4, 4, 2)).x, 1);
    EXPECT_EQ(longerAxis({}).x, 1);
}

}  // namespace
}  // namespace fw::autopilot
