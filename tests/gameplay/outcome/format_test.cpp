/*
 * Checks that FormatClock drops fractions of a second and pads minutes and seconds to two digits.
 */
#include <gtest/gtest.h>

#include "gameplay/outcome/level_changer.h"

namespace {

struct ClockCase {
    float seconds;
    const char* text;
};

class ClockFormatTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockFormatTest, ShowsWholeMinutesAndSeconds) {
    EXPECT_EQ(Level_Changer::FormatClock(GetParam().seconds), GetParam().text);
}

// 125.7 s is two minutes and 5.7 s, shown as 02:05. Minutes never roll over into hours, so 6000 s
// gives 100:00.
INSTANTIATE_TEST_SUITE_P(Clock, ClockFormatTest,
                         ::testing::Values(ClockCase{90, "01:30"}, ClockCase{89.99f, "01:29"},
                                           ClockCase{125.7f, "02:05"}, ClockCase{59.9f, "00:59"},
                                           ClockCase{0.4f, "00:00"}, ClockCase{600, "10:00"},
                                           ClockCase{6000, "100:00"}));

}  // namespace
