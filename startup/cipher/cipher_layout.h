#pragma once
// The pieces of StringCipher's format, for tools and tests that need a fixed salt and IV.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fw::cipher {

inline constexpr std::size_t kSaltSize = 32;
inline constexpr std::size_t kIvSize = 32;
inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kBlockSize = 32;
inline constexpr int kPbkdf2Iterations = 1000;

using Key = std::array<std::uint8_t, kKeySize>;

// PBKDF2-HMAC-SHA1 of the pass phrase's bytes and the salt, 1000 iterations, 32 bytes.
Key deriveKey(std::string_view passPhrase, std::span<const std::uint8_t, kSaltSize> salt);

// Encrypt with the given salt and IV: Base64 of salt ‖ IV ‖ cipher text.
std::string encryptWith(std::string_view plainText, std::string_view passPhrase,
                        std::span<const std::uint8_t, kSaltSize> salt,
                        std::span<const std::uint8_t, kIvSize> iv);

}  // namespace fw::cipher
