#pragma once
// Steering along a path with a pure-pursuit controller: the vehicle aims at the point one
// look-ahead distance further along the path and steers on the arc that reaches it. Targets
// inside the vehicle's turning circles cannot be reached driving forward; for those it backs up
// on the opposite lock until they can. Ground points are Vec2 of world (x, z).

#include <cstddef>
#include <vector>

#include "platform/base/math.h"

namespace fw::autopilot {

struct Pose2 {
    Vec2 position;
    Vec2 heading{0, 1};  // Unit vector of the vehicle's forward direction.
};

// The player's two axes: "Vertical" (throttle, negative reverses) and "Horizontal" (steering,
// positive turns right, that is clockwise seen from above).
struct DriveCommand {
    float throttle = 0;
    float steer = 0;
};

struct PursuitTuning {
    float lookahead = 4;     // Metres along the path ahead of the vehicle's nearest point.
    float turnRadius = 5;    // The vehicle's tightest turn at full lock.
    float cruise = 1;        // Throttle on straight going.
    float cornering = 0.6f;  // Throttle at full lock.
    float arriveRadius = 1;  // The path is done within this distance of its last point.
};

class PathFollower {
  public:
    explicit PathFollower(PursuitTuning tuning = {}) : tuning_(tuning) {}

    // Follows `points` from the first; a single point is driven to directly.
    void setPath(std::vector<Vec2> points);
    void clear() { points_.clear(), done_ = true; }
    const std::vector<Vec2>& path() const { return points_; }

    // This frame's axes for the vehicle at `pose`; advances the progress along the path.
    DriveCommand update(const Pose2& pose);
    bool finished() const { return done_; }
    std::size_t segment() const { return segment_; }  // Index of the segment being followed.
    const PursuitTuning& tuning() const { return tuning_; }
    PursuitTuning& tuning() { return tuning_; }

  private:
    Vec2 lookaheadPoint(Vec2 position);

    PursuitTuning tuning_;
    std::vector<Vec2> points_;
    std::size_t segment_ = 0;
    bool done_ = true;
};

// Steering towards one point: the axes of the arc from `pose` through `target`, or of backing
// up when `target` lies inside a turning circle.
DriveCommand steerTowards(const Pose2& pose, Vec2 target, const PursuitTuning& tuning);

}  // namespace fw::autopilot
