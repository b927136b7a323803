#include <gtest/gtest.h>

#include "gameplay/outcome/level_changer.h"

namespace {

struct CoinsCase {
    long long coins;
    const char* text;
};

class CoinsFormatTest : public ::testing::TestWithParam<CoinsCase> {};

TEST_P(CoinsFormatTest, PadsToFourDigitsWithoutCutting) {
    EXPECT_EQ(Level_Changer::FormatCoins(GetParam().coins), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Coins, CoinsFormatTest,
                         ::testing::Values(CoinsCase{0, "0000"}, CoinsCase{7, "0007"},
                                           CoinsCase{900, "0900"}, CoinsCase{9999, "9999"},
                                           CoinsCase{12345, "12345"},
                                           CoinsCase{2147483647, "2147483647"}));

struct ClockCase {
    float seconds;
    const char* text;
};

class ClockFormatTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockFormatTest, ShowsWholeMinutesAndSeconds) {
    EXPECT_EQ(Level_Changer::FormatClock(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Clock, ClockFormatTest,
                         ::testing::Values(ClockCase{90, "01:30"}, ClockCase{89.99f, "01:29"},
                                           ClockCase{125.7f, "02:05"}, ClockCase{59.9f, "00:59"},
                                           ClockCase{0.4f, "00:00"}, ClockCase{600, "10:00"},
                                           ClockCase{6000, "100:00"}));

}  // namespace
