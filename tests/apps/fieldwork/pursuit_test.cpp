#include "apps/fieldwork/autopilot/pursuit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fw::autopilot {
namespace {

// A car as the vehicle kit moves one: a bicycle model, positive steering turns clockwise seen
// from above (towards +x when heading +z). The throttle is read as a fraction of `top` speed.
struct Car {
    Pose2 pose;
    float wheelBase = 2.5f;
    float maxSteerDegrees = 35;
    float top = 6;

    float turnRadius() const { return wheelBase / std::tan(maxSteerDegrees * 3.14159265f / 180); }
    void step(DriveCommand c, float dt) {
        float v = c.throttle * top;
        float rate = v * std::tan(c.steer * maxSteerDegrees * 3.14159265f / 180) / wheelBase;
        float a = -rate * dt;
        Vec2 h = pose.heading;
        pose.heading = {h.x * std::cos(a) - h.y * std::sin(a),
                        h.x * std::sin(a) + h.y * std::cos(a)};
        pose.position = {pose.position.x + pose.heading.x * v * dt,
                         pose.position.y + pose.heading.y * v * dt};
    }
};

// Drives until the follower is done; the most steps it may take, then the track it drove.
std::vector<Vec2> drive(Car& car, PathFollower& follower, int maxSteps) {
    std::vector<Vec2> track;
    for (int i = 0; i < maxSteps && !follower.finished(); ++i) {
        car.step(follower.update(car.pose), 1.0f / 50);
        track.push_back(car.pose.position);
    }
    return track;
}

TEST(SteerTowards, TurnsTowardsTheTargetAndBacksUpInsideTheTurningCircle) {
    struct Case {
        std::string name;
        Vec2 target;
        float steerSign;  // -1 left, 0 straight, 1 right
        bool reverse;
    };
    const Case cases[] = {
        {"straight ahead", {0, 10}, 0, false},
        {"ahead right", {3, 10}, 1, false},
        {"ahead left", {-3, 10}, -1, false},
        {"behind, far right", {20, -20}, 1, false},
        {"beside, within the right circle", {2, 0.5f}, -1, true},
        {"beside, within the left circle", {-2, 0.5f}, 1, true},
        {"just behind", {0, -2}, 0, true},
    };
    PursuitTuning tuning;
    tuning.turnRadius = 4;
    for (const Case& c : cases) {
        DriveCommand cmd = steerTowards(Pose2{{0, 0}, {0, 1}}, c.target, tuning);
        EXPECT_EQ(cmd.throttle < 0, c.reverse) << c.name;
        if (c.steerSign > 0) {
            EXPECT_GT(cmd.steer, 0.05f) << c.name;
        } else if (c.steerSign < 0) {
            EXPECT_LT(cmd.steer, -0.05f) << c.name;
        } else if (!c.reverse) {
            EXPECT_NEAR(cmd.steer, 0, 1e-5f) << c.name;
        }
    }
}

TEST(PathFollower, ConvergesOnALaneFromAnOffsetStart) {
    struct Case {
        std::string name;
        Pose2 start;
    };
    const Case cases[] = {
        {"three metres aside", {{3, -10}, {0, 1}}},
        {"across the lane", {{-6, -12}, {1, 0}}},
        {"facing away", {{2, -4}, {0, -1}}},
    };
    for (const Case& c : cases) {
        Car car{c.start};
        PathFollower follower(PursuitTuning{4, car.turnRadius(), 1, 0.6f, 1});
        follower.setPath({{0, 0}, {0, 40}});
        auto track = drive(car, follower, 5000);
        ASSERT_TRUE(follower.finished()) << c.name;
        // Over the last half of the lane the car runs on it.
        for (Vec2 p : track) {
            if (p.y > 20 && p.y < 38) {
                EXPECT_LT(std::abs(p.x), 0.3f) << c.name << " at z " << p.y;
            }
        }
        EXPECT_GT(car.pose.position.y, 38) << c.name;
    }
}

TEST(PathFollower, DrivesBackAndForthLanesWithTheTurnsBetween) {
    Car car{{{0, -8}, {0, 1}}};
    PathFollower follower(PursuitTuning{4, car.turnRadius(), 1, 0.6f, 1});
    const float laneX[] = {0, 2.5f, 5, 7.5f};
    for (int i = 0; i < 4; ++i) {
        bool up = i % 2 == 0;
        follower.setPath({{laneX[i], up ? -8.0f : 28.0f}, {laneX[i], up ? 28.0f : -8.0f}});
        auto track = drive(car, follower, 8000);
        ASSERT_TRUE(follower.finished()) << "lane " << i;
        bool onLane = false;
        for (Vec2 p : track)
            if (p.y > 0 && p.y < 20 && std::abs(p.x - laneX[i]) < 0.3f) onLane = true;
        EXPECT_TRUE(onLane) << "lane " << i;
        EXPECT_TRUE(up ? car.pose.position.y > 26 : car.pose.position.y < -6) << "lane " << i;
    }
}

TEST(PathFollower, ProgressNeverGoesBackAndAnEmptyPathIsDone) {
    Car car{{{0, 0}, {0, 1}}};
    PathFollower follower(PursuitTuning{3, car.turnRadius(), 1, 0.6f, 1});
    follower.setPath({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    std::size_t last = 0;
    for (int i = 0; i < 4000 && !follower.finished(); ++i) {
        car.step(follower.update(car.pose), 1.0f / 50);
        EXPECT_GE(follower.segment(), last);
        last = follower.segment();
    }
    EXPECT_TRUE(follower.finished());
    EXPECT_EQ(last, 2u);

    follower.setPath({});
    EXPECT_TRUE(follower.finished());
    DriveCommand idle = follower.update(car.pose);
    EXPECT_EQ(idle.throttle, 0);
    EXPECT_EQ(idle.steer, 0);
}

}  // namespace
}  // namespace fw::autopilot
