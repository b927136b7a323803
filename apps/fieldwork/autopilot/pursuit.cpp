#include "apps/fieldwork/autopilot/pursuit.h"

#include <algorithm>
#include <cmath>

namespace fw::autopilot {

namespace {

float dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
Vec2 sub(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
float len(Vec2 a) {
    return std::sqrt(dot2(a, a));
}

}  // namespace

DriveCommand steerTowards(const Pose2& pose, Vec2 target, const PursuitTuning& t) {
    Vec2 right{pose.heading.y, -pose.heading.x};
    Vec2 d = sub(target, pose.position);
    float lateral = dot2(d, right);
    float ahead = dot2(d, pose.heading);
    float dist2 = std::max(dot2(d, d), 1e-6f);
    float radius = std::max(t.turnRadius, 1e-3f);

    // The turning circle on the target's side has its centre `radius` to that side.
    float side = lateral >= 0 ? 1.0f : -1.0f;
    float cx = lateral - side * radius;
    bool insideCircle = cx * cx + ahead * ahead < radius * radius * 0.95f;
    if (insideCircle ||
        (ahead < 0 && std::abs(lateral) < radius * 0.25f && dist2 < 4 * radius * radius)) {
        // Backing up on the opposite lock swings the nose towards the target.
        return {-t.cornering, -side};
    }
    float curvature = 2 * lateral / dist2;
    float steer = std::clamp(curvature * radius, -1.0f, 1.0f);
    if (ahead < 0) steer = side;
    float throttle = t.cruise + (t.cornering - t.cruise) * std::abs(steer);
    return {throttle, steer};
}

void PathFollower::setPath(std::vector<Vec2> points) {
    points_ = std::move(points);
    segment_ = 0;
    done_ = points_.empty();
}

Vec2 PathFollower::lookaheadPoint(Vec2 p) {
    // Progress only moves forward: the segment changes once the vehicle has passed the end of
    // the current one (its projection is beyond it) or is closer to the next.
    while (segment_ + 1 < points_.size()) {
        Vec2 a = points_[segment_], b = points_[segment_ + 1];
        Vec2 ab = sub(b, a);
        float l2 = std::max(dot2(ab, ab), 1e-6f);
        float u = dot2(sub(p, a), ab) / l2;
        if (u < 1) break;
        ++segment_;
    }
    if (segment_ + 1 >= points_.size()) return points_.back();
    Vec2 a = points_[segment_], b = points_[segment_ + 1];
    Vec2 ab = sub(b, a);
    float l = std::max(len(ab), 1e-6f);
    float u = std::clamp(dot2(sub(p, a), ab) / (l * l), 0.0f, 1.0f);
    float remaining = tuning_.lookahead;
    float along = u * l + remaining;
    std::size_t s = segment_;
    while (along > l && s + 2 < points_.size()) {
        along -= l;
        ++s;
        a = points_[s], b = points_[s + 1];
        ab = sub(b, a);
        l = std::max(len(ab), 1e-6f);
    }
    along = std::min(along, l);
    return {a.x + ab.x * along / l, a.y + ab.y * along / l};
}

DriveCommand PathFollower::update(const Pose2& pose) {
    if (done_ || points_.empty()) {
        done_ = true;
        return {};
    }
    Vec2 toEnd = sub(points_.back(), pose.position);
    bool onLast = segment_ + 2 >= points_.size();
    if (onLast && len(toEnd) <= tuning_.arriveRadius) {
        done_ = true;
        return {};
    }
    Vec2 target = lookaheadPoint(pose.position);
    // Past the end of the last segment: done, rather than circling back to its end point.
    if (points_.size() >= 2 && segment_ + 2 >= points_.size()) {
        Vec2 a = points_[points_.size() - 2], b = points_.back();
        Vec2 ab = sub(b, a);
        if (dot2(sub(pose.position, b), ab) > 0 &&
            std::abs(dot2(sub(pose.position, b), Vec2{ab.y, -ab.x})) / std::max(len(ab), 1e-6f) <
                tuning_.arriveRadius * 2) {
            done_ = true;
            return {};
        }
    }
    return steerTowards(pose, target, tuning_);
}

}  // namespace fw::autopilot
