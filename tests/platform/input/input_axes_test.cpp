/*
 * Checks how Input turns held keys, overrides and pointer movement into axis values. Anything
 * queued waits for sample(), while setting or clearing an override directly acts at once. An
 * override hides the keys without releasing them, so the key value returns when it is cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"

namespace fw {
namespace {

// The single sample() is what makes the queued presses count; without it the returned Input would
// read as if nothing were held.
Input holding(const std::vector<std::string>& keys) {
    Input in;
    for (const std::string& k : keys) in.queueKey(k, true);
    in.sample();
    return in;
}

TEST(InputAxes, HorizontalAndVerticalFromKeys) {
    struct Case {
        std::vector<std::string> keys;
        float horizontal, vertical;
    };
    // Opposite directions cancel to 0, and two keys for the same direction count once, so "d" with
    // "right" gives 1 and not 2.
    const Case cases[] = {
        {{}, 0, 0},
        {{"right"}, 1, 0},
        {{"a"}, -1, 0},
        {{"left", "right"}, 0, 0},
        {{"d", "right"}, 1, 0},
        {{"w"}, 0, 1},
        {{"down"}, 0, -1},
        {{"s", "up"}, 0, 0},
        {{"a", "w"}, -1, 1},
        {{"space", "m"}, 0, 0},
    };
    for (const Case& c : cases) {
        Input in = holding(c.keys);
        std::string keys = testing::PrintToString(c.keys);
        EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), c.horizontal) << keys;
        EXPECT_FLOAT_EQ(in.getAxis("Vertical"), c.vertical) << keys;
        EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), c.horizontal) << keys;
    }
}

TEST(InputAxes, OverrideWinsOverKeysUntilCleared) {
    Input in = holding({"left"});
    in.setAxisOverride("Horizontal", 0.5f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);
    // Out-of-range values are accepted and cut to the range -1 to 1: 3 reads as 1, and -7 on the
    // vertical axis reads as -1.
    in.setAxisOverride("Horizontal", 3.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 1.0f);
    in.setAxisOverride("Vertical", -7.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), -1.0f);
    in.setAxisOverride("Mouse X", 3.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 3.0f) << "only the stick axes are bounded";
    // "left" has been held since holding(), so the axis drops back to -1 rather than to 0.
    in.clearAxisOverride("Horizontal");
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1.0f);
    in.sample();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 3.0f) << "an override lasts across frames";
}

TEST(InputAxes, QueuedOverridesApplyAtTheSample) {
    Input in;
    in.queueAxis("Vertical", 0.25f);
    in.queueAxis("Throttle", 0.75f);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0.0f);
    in.sample();
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0.25f);
    EXPECT_FLOAT_EQ(in.getAxis("Throttle"), 0.75f);
    // A queued nullopt removes the override. It takes effect in the same sample as the "up" press,
    // so the axis goes from 0.25 straight to 1.
    in.queueAxis("Vertical", std::nullopt);
    in.queueKey("up", true);
    in.sample();
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(in.getAxis("vertical"), 0.0f) << "axis names are case-sensitive";
}

TEST(InputAxes, MouseAxesScalePointerMovement) {
    Input in;
    in.setMouseAxisScale(0.5f);
    in.queuePointer({100, 40});
    in.sample();
    // The second sample measures movement from the first position: x goes 90 - 100 = -10 and y
    // goes 60 - 40 = 20, and the scale of 0.5 makes them -5 and 10.
    in.queuePointer({90, 60});
    in.sample();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), -5.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), 10.0f);
}

}  // namespace
}  // namespace fw
