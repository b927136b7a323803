/*
 * Tests the text format end to end: Base64 over a 32-byte salt, a 32-byte IV and the CBC cipher
 * text, with the key derived from the pass phrase and that salt. A fixed salt and IV give
 * repeatable answers through encryptWith, while Encrypt uses fresh ones on each call. sealRaw
 * builds inputs that Encrypt would not produce, such as malformed padding. Decrypt returns an
 * empty optional on failure and, when given a string to fill, a reason.
 */
#include "startup/cipher/string_cipher.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "startup/cipher/base64.h"
#include "startup/cipher/cipher_layout.h"
#include "startup/cipher/rijndael256.h"
#include "tests/startup/cipher/mcrypt_reference.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using fw::cipher::kIvSize;
using fw::cipher::kSaltSize;

constexpr const char* kPass = "Kat0Vector9Pass1";

// Counts up from `first`, so salt and IV differ in every byte and a swap of the two would show.
std::array<std::uint8_t, 32> fill(std::uint8_t first) {
    std::array<std::uint8_t, 32> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(first + i);
    return out;
}

const auto kSalt = fill(0x00);
const auto kIv = fill(0xa0);

// Base64 of salt ‖ IV ‖ the raw CBC encryption of `body` (a whole number of blocks, no padding
// added), so a test can hand Decrypt any final block it likes.
std::string sealRaw(Bytes body, const char* pass = kPass) {
    // The key depends on the salt, so the salt used for derivation must be the one written at the
    // front of the sealed bytes.
    auto key = fw::cipher::deriveKey(pass, kSalt);
    fw::Rijndael256(key).cbcEncrypt(kIv, body);
    Bytes all(kSalt.begin(), kSalt.end());
    all.insert(all.end(), kIv.begin(), kIv.end());
    all.insert(all.end(), body.begin(), body.end());
    return fw::base64Encode(all);
}

TEST(StringCipher, KnownAnswer) {
    // Made once with libmcrypt's rijndael-256 CBC and PBKDF2-HMAC-SHA1 (1000 rounds) over the salt
    // 00..1f and IV a0..bf.
    const std::string plain = "<Config><IDs AdmobBanner=\"ca-app-pub-1\" /></Config>";
    const std::string expected =
        "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh+goaKjpKWmp6ipqqusra6vsLGys7S1tre4ubq7vL2+v7Ku"
        "TXlh8nleEccTw851uvnac92n9imGX1cHOzbWierE3Bud/GtdVUbZ0epEVLsaFV8RyTgoqwD5vYMoPGie5UA=";
    EXPECT_EQ(fw::cipher::encryptWith(plain, kPass, kSalt, kIv), expected);
    EXPECT_EQ(StringCipher::Decrypt(expected, kPass), plain);
}

TEST(StringCipher, DecryptsWhatMcryptEncrypted) {
    const std::string plain(1000, 'x');
    Bytes body(plain.begin(), plain.end());
    // 1000 bytes leave 8 in the last block, so 24 bytes of value 24 complete it at 1024, and
    // Decrypt strips them again.
    body.insert(body.end(), 24, 24);
    auto key = fw::cipher::deriveKey(kPass, kSalt);
    fw::test::McryptRijndael256(key, kIv, false).run(body);
    Bytes all(kSalt.begin(), kSalt.end());
    all.insert(all.end(), kIv.begin(), kIv.end());
    all.insert(all.end(), body.begin(), body.end());
    EXPECT_EQ(StringCipher::Decrypt(fw::base64Encode(all), kPass), plain);
}

TEST(StringCipher, RoundTripsUnderFreshSaltAndIv) {
    const std::string texts[] = {"",
                                 "a",
                                 std::string(31, 'b'),
                                 std::string(32, 'c'),
                                 std::string(33, 'd'),
                                 "Grüße, Øre, 農場 🚜\n<IDs a=\"1\"/>"};
    for (const auto& text : texts) {
        std::string first = StringCipher::Encrypt(text, kPass);
        std::string second = StringCipher::Encrypt(text, kPass);
        EXPECT_NE(first, second) << "salt and IV must be fresh each time";
        auto bytes = fw::base64Decode(first);
        ASSERT_TRUE(bytes);
        // Padding adds at least one byte, so the cipher text ends at the next block boundary
        // strictly above the text: 31 bytes give 32, 32 give 64. size() counts UTF-8 bytes, not
        // characters.
        EXPECT_EQ(bytes->size(), kSaltSize + kIvSize + (text.size() / 32 + 1) * 32);
        std::string error;
        EXPECT_EQ(StringCipher::Decrypt(first, kPass, &error), text) << error;
        EXPECT_EQ(StringCipher::Decrypt(second, kPass), text);
    }
}

TEST(StringCipher, ToleratesLineBreaksAndTrailingNewline) {
    std::string text = StringCipher::Encrypt("hello", kPass);
    std::string wrapped = text.substr(0, 40) + "\r\n" + text.substr(40) + "\n";
    EXPECT_EQ(StringCipher::Decrypt(wrapped, kPass), "hello");
}

struct Failure {
    const char* what;
    std::string text;
    const char* reasonPart;
};

TEST(StringCipher, FailuresReturnEmptyWithAReason) {
    const std::string good = fw::cipher::encryptWith("<Config/>", kPass, kSalt, kIv);
    Bytes tail(31, 'z');
    // Builds two blocks that end in `end`, filled up with 'q'. The encryption is genuine, so
    // Decrypt gets as far as the padding and has nothing else to object to.
    auto lastBlock = [&](std::initializer_list<std::uint8_t> end) {
        Bytes body(64 - end.size(), 'q');
        body.insert(body.end(), end);
        return sealRaw(body);
    };
    std::string flipped = good;
    // Character 100 holds the top six bits of byte 75, inside the cipher text that starts at byte
    // 64. Another Base64 letter in its place keeps the text decodable, so the damage surfaces only
    // after decryption.
    flipped[100] = flipped[100] == 'A' ? 'B' : 'A';
    const Failure cases[] = {
        {"empty text", "", "too short"},
        {"not Base64", "!!!!" + good.substr(4), "Base64"},
        {"padding in the middle", good.substr(0, 8) + "=" + good.substr(9), "Base64"},
        {"length not a multiple of four", good.substr(0, good.size() - 1), "Base64"},
        {"salt and IV only", fw::base64Encode(Bytes(64, 1)), "too short"},
        {"truncated inside the cipher text", fw::base64Encode(Bytes(64 + 48, 1)), "whole number"},
        {"padding byte zero", lastBlock({0}), "padding"},
        {"padding byte above 32", lastBlock({33}), "padding"},
        {"padding byte 255", lastBlock({255}), "padding"},
        {"inconsistent padding bytes", lastBlock({4, 4, 3, 4}), "padding"},
        {"padding of 32 with one byte off",
         lastBlock({31, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
                    32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32}),
         "padding"},
        {"wrong pass phrase", fw::cipher::encryptWith("<Config/>", "Wrong0Pass9Word1", kSalt, kIv),
         "pass phrase"},
        {"damaged cipher text", flipped, "pass phrase"},
        {"plain text not UTF-8", sealRaw([] {
             // The final 1 is correct padding, so it is removed and 31 bytes of 0xff remain, a
             // value that no UTF-8 text contains.
             Bytes b(31, 0xff);
             b.push_back(1);
             return b;
         }()),
         "UTF-8"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(StringCipher::Decrypt(c.text, kPass, &error), std::nullopt) << c.what;
        EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.what << ": " << error;
        // A reason must name the kind of failure without quoting the pass phrase.
        EXPECT_EQ(error.find(kPass), std::string::npos) << c.what;
        EXPECT_EQ(StringCipher::Decrypt(c.text, kPass), std::nullopt)
            << c.what << " (no error out)";
    }
}

TEST(StringCipher, LargestPaddingIsAccepted) {
    // A full block of text needs a whole block of padding. 32 is the upper limit; 33 is refused
    // above.
    Bytes body(32, 'k');
    body.insert(body.end(), 32, 32);
    EXPECT_EQ(StringCipher::Decrypt(sealRaw(body), kPass), std::string(32, 'k'));
}

}  // namespace
