#pragma once
// Rijndael with a 256-bit block and a 256-bit key (Nb = 8, Nk = 8, 14 rounds), and CBC over it.
//
// Hand-written because the documents use the 256-bit block of the original Rijndael proposal:
// AES fixed the block at 128 bits, so OpenSSL, the kernel and the CPU's AES instructions offer no
// such cipher. The portable path uses T-tables; where the CPU has AES-NI, a second path runs the
// two 128-bit halves of the state through the AES round instructions, with a byte shuffle that
// turns their ShiftRows into the one of Nb = 8. Both give identical output.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace fw {

class Rijndael256 {
  public:
    static constexpr std::size_t kBlockSize = 32;
    static constexpr std::size_t kKeySize = 32;
    static constexpr int kRounds = 14;

    enum class Path { Portable, AesNi };

    // Expands the key; uses `path` when given and available, else the fastest available.
    explicit Rijndael256(std::span<const std::uint8_t, kKeySize> key);
    Rijndael256(std::span<const std::uint8_t, kKeySize> key, Path path);

    // True when this CPU can run the AES-NI path.
    static bool aesNiAvailable();
    // The path this instance runs.
    Path path() const { return path_; }

    void encryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void decryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    // CBC in place; data.size() must be a multiple of kBlockSize (checked: a ragged size throws
    // std::invalid_argument).
    void cbcEncrypt(std::span<const std::uint8_t, kBlockSize> iv,
                    std::span<std::uint8_t> data) const;
    void cbcDecrypt(std::span<const std::uint8_t, kBlockSize> iv,
                    std::span<std::uint8_t> data) const;

  private:
    static constexpr std::size_t kWords = 8 * (kRounds + 1);

    // Round keys as little-endian column words; dec_ holds the equivalent inverse cipher's keys
    // (InvMixColumns applied to the inner rounds), in decryption order.
    alignas(16) std::array<std::uint32_t, kWords> enc_{};
    alignas(16) std::array<std::uint32_t, kWords> dec_{};
    Path path_ = Path::Portable;
};

}  // namespace fw
