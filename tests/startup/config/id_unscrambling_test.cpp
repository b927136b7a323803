/*
 * Checks unscrambleID against fixed pairs and against itself: the first character stays, the ones
 * after it swap in pairs, an unpaired last one stays, and fewer than five give no value.
 */
#include "startup/config/id_unscrambling.h"

#include <gtest/gtest.h>

namespace KzvAdSdk {
namespace {

TEST(IdUnscramblingTest, SwapsTheMiddlePairwise) {
    // Length is counted in UTF-8 characters, not bytes: four two-byte letters are eight bytes and
    // still give nullopt.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"abcdefg", "acbedgf"},
        {"abcdefgh", "acbedgfh"},
        {"abcde", "acbed"},
        {"abcdef", "acbedf"},
        {"abcd", std::nullopt},
        {"", std::nullopt},
        {"a\xC3\xA9"
         "b\xE2\x82\xAC"
         "cd",
         "ab\xC3\xA9"
         "c\xE2\x82\xAC"
         "d"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", std::nullopt},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(unscrambleID(in), want) << in;
}

TEST(IdUnscramblingTest, UndoesItself) {
    for (const char* id : {"9f8e7d6c5b", "ABCDEFGHIJK", "12345"})
        EXPECT_EQ(unscrambleID(*unscrambleID(id)), id);
}

}  // namespace
}  // namespace KzvAdSdk
