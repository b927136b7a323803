#pragma once
// Passes over the workable tiles of a field: strips as wide as the machine's work volume, laid
// parallel to one direction over the ground plane and driven back and forth (boustrophedon).
// Ground points are Vec2 of world (x, z).

#include <span>
#include <vector>

#include "platform/base/math.h"

namespace fw::autopilot {

// One pass, driven from `start` to `end`; both lie beyond the first and last tile by the lead.
struct Lane {
    Vec2 start;
    Vec2 end;
};

struct LanePlan {
    Vec2 direction{0, 1};  // Unit vector along the passes.
    float width = 2;       // Strip width: the work volume's width across the machine.
    float lead = 4;        // Straight run before the first and after the last tile of a pass.
};

// Lanes covering every tile centre: each lies within width/2 of its lane's line and inside the
// lane's span. The first lane is the outer one nearer `from`, its direction the one starting
// nearer `from`; each next lane is the neighbour, driven the other way. Empty for no tiles.
std::vector<Lane> planLanes(std::span<const Vec2> tiles, const LanePlan& plan, Vec2 from);

// The axis of the tiles' longer extent, so a plan runs fewer, longer passes (x when square).
Vec2 longerAxis(std::span<const Vec2> tiles);

}  // namespace fw::autopilot
