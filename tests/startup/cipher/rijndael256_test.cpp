/*
 * Checks the 256-bit-block Rijndael against mcrypt's, both in CBC mode and block by block, on each
 * code path the CPU offers. Keys, IVs and texts come from fixed seeds or constants, so a failure
 * repeats on the next run. CBC runs work in place on a byte vector, which is why the tests copy
 * the text before each one. The remaining tests compare the two paths directly and check that
 * partial blocks are refused.
 */
#include "startup/cipher/rijndael256.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "tests/startup/cipher/mcrypt_reference.h"

namespace fw {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes randomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(gen());
    return out;
}

// Padding is 1 to 32 bytes, each holding the count: 31 bytes gain one byte of value 1, 33 gain 31
// bytes of value 31. A length already divisible by 32 gains 32, so the result is never unpadded.
Bytes pkcs7(Bytes data) {
    std::size_t pad = 32 - data.size() % 32;
    data.insert(data.end(), pad, static_cast<std::uint8_t>(pad));
    return data;
}

// Portable is always present. AES-NI joins only on a CPU that has it, since the loops over this
// list would otherwise ask for a path that cannot run.
std::vector<Rijndael256::Path> paths() {
    std::vector<Rijndael256::Path> out{Rijndael256::Path::Portable};
    if (Rijndael256::aesNiAvailable()) out.push_back(Rijndael256::Path::AesNi);
    return out;
}

const char* name(Rijndael256::Path p) {
    return p == Rijndael256::Path::AesNi ? "aes-ni" : "portable";
}

class Rijndael256AgainstMcrypt : public ::testing::TestWithParam<std::size_t> {};

// Lengths before padding; 0 and 32 both gain a whole block of padding.
INSTANTIATE_TEST_SUITE_P(Lengths, Rijndael256AgainstMcrypt,
                         ::testing::Values(0, 1, 31, 32, 33, 1 << 20));

TEST_P(Rijndael256AgainstMcrypt, BothDirectionsOnEveryPath) {
    const std::size_t length = GetParam();
    const Bytes key = randomBytes(32, 1), iv = randomBytes(32, 2);
    const Bytes plain = pkcs7(randomBytes(length, static_cast<std::uint32_t>(length) + 3));
    std::span<const std::uint8_t, 32> keySpan(key.data(), 32), ivSpan(iv.data(), 32);

    Bytes reference = plain;
    test::McryptRijndael256(key, iv, false).run(reference);
    // Without this, a reference that did nothing would agree with a cipher that did nothing.
    ASSERT_NE(reference, plain);

    for (auto path : paths()) {
        SCOPED_TRACE(name(path));
        Rijndael256 cipher(keySpan, path);
        ASSERT_EQ(cipher.path(), path);

        Bytes ours = plain;
        cipher.cbcEncrypt(ivSpan, ours);
        EXPECT_EQ(ours, reference) << "our encryption differs from mcrypt's";

        Bytes back = ours;
        test::McryptRijndael256(key, iv, true).run(back);
        EXPECT_EQ(back, plain) << "mcrypt cannot decrypt our cipher text";

        Bytes decrypted = reference;
        cipher.cbcDecrypt(ivSpan, decrypted);
        EXPECT_EQ(decrypted, plain) << "we cannot decrypt mcrypt's cipher text";
    }
}

TEST(Rijndael256, SingleBlocksMatchMcryptWithZeroIv) {
    // CBC XORs the first block with the IV, so with a zero IV a one-block CBC run equals the bare
    // block cipher that encryptBlock computes.
    const Bytes zeroIv(32, 0);
    for (std::uint32_t seed = 0; seed < 16; ++seed) {
        const Bytes key = randomBytes(32, 100 + seed), block = randomBytes(32, 200 + seed);
        Bytes reference = block;
        test::McryptRijndael256(key, zeroIv, false).run(reference);
        for (auto path : paths()) {
            SCOPED_TRACE(name(path));
            Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32), path);
            std::array<std::uint8_t, 32> out{}, back{};
            cipher.encryptBlock(block.data(), out.data());
            EXPECT_TRUE(std::equal(out.begin(), out.end(), reference.begin()));
            cipher.decryptBlock(out.data(), back.data());
            EXPECT_TRUE(std::equal(back.begin(), back.end(), block.begin()));
        }
    }
}

TEST(Rijndael256, AesNiPathGivesThePortableOutput) {
    if (!Rijndael256::aesNiAvailable()) GTEST_SKIP() << "this CPU has no AES-NI";
    const Bytes key = randomBytes(32, 11), iv = randomBytes(32, 12);
    std::span<const std::uint8_t, 32> keySpan(key.data(), 32), ivSpan(iv.data(), 32);
    // Odd block counts exercise the AES-NI decryption's single-block tail.
    for (std::size_t blocks : {1u, 2u, 3u, 7u, 64u}) {
        const Bytes plain = randomBytes(32 * blocks, static_cast<std::uint32_t>(blocks));
        Bytes portable = plain, fast = plain;
        Rijndael256(keySpan, Rijndael256::Path::Portable).cbcEncrypt(ivSpan, portable);
        Rijndael256(keySpan, Rijndael256::Path::AesNi).cbcEncrypt(ivSpan, fast);
        EXPECT_EQ(fast, portable) << blocks << " blocks";
        Rijndael256(keySpan, Rijndael256::Path::AesNi).cbcDecrypt(ivSpan, fast);
        EXPECT_EQ(fast, plain) << blocks << " blocks";
    }
}

TEST(Rijndael256, RaggedBufferIsRefused) {
    const Bytes key(32, 7), iv(32, 9);
    Rijndael256 cipher(std::span<const std::uint8_t, 32>(key.data(), 32));
    // 33 bytes is one whole block and one byte over; both directions must refuse it instead of
    // dropping or padding the extra byte.
    Bytes data(33, 0);
    std::span<const std::uint8_t, 32> ivSpan(iv.data(), 32);
    EXPECT_THROW(cipher.cbcEncrypt(ivSpan, data), std::invalid_argument);
    EXPECT_THROW(cipher.cbcDecrypt(ivSpan, data), std::invalid_argument);
}

}  // namespace
}  // namespace fw
