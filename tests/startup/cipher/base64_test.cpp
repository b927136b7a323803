/*
 * Checks the Base64 encoder and decoder against known pairs, a large round trip and malformed
 * text. Decoding returns an optional, so bad input shows as nullopt, while white space is skipped.
 */
#include "startup/cipher/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Base64, EncodesAndDecodesEveryTailLength) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
    };
    for (const auto& [plain, text] : cases) {
        std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(fw::base64Encode(bytes), text);
        EXPECT_EQ(fw::base64Decode(text), bytes) << text;
    }
}

// 7,000,001 bytes are 2,333,333 full groups of three and 2 bytes over, so the text has 2,333,334 x
// 4 = 9,333,336 characters.
TEST(Base64, LargeInputCrossesChunks) {
    std::vector<std::uint8_t> bytes(7'000'001);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
    std::string text = fw::base64Encode(bytes);
    EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(fw::base64Decode(text), bytes);
}

// Covers missing, surplus and misplaced padding, and the URL alphabet's - and _.
TEST(Base64, RejectsMalformedText) {
    for (const char* bad :
         {"Zg=", "Zg", "Z===", "====", "Zg==Zg==", "=Zm8", "Zm9v!", "Zm-v", "Zm_v"})
        EXPECT_EQ(fw::base64Decode(bad), std::nullopt) << bad;
}

TEST(Base64, IgnoresWhiteSpace) {
    EXPECT_EQ(fw::base64Decode(" Zm9v\r\nYg==\n"), (std::vector<std::uint8_t>{'f', 'o', 'o', 'b'}));
}

}  // namespace
