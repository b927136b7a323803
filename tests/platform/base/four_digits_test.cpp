/*
 * Checks fourDigits against a table of values and expected texts, printing the value on a
 * mismatch.
 */
#include "platform/base/four_digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(FourDigits, PadsToFourDigitsWithoutCuttingAndKeepsTheSignInFront) {
    struct Case {
        std::int64_t value;
        std::string text;
    };
    // The sign is not one of the four digits, so -5 takes five characters. The minimum has no
    // positive counterpart in 64 bits, so plain negation would overflow.
    const std::vector<Case> cases = {
        {0, "0000"},
        {7, "0007"},
        {200, "0200"},
        {900, "0900"},
        {9999, "9999"},
        {12345, "12345"},
        {2147483647, "2147483647"},
        {-5, "-0005"},
        {-9999, "-9999"},
        {-12345, "-12345"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::fourDigits(c.value), c.text) << c.value;
}

}  // namespace
