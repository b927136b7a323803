/*
 * Expands a 32-byte key into one schedule for encryption and one for decryption, then runs single
 * blocks or CBC data through the table code here or the AES-NI functions. The path is chosen once,
 * in the constructor, and both paths read the same schedules. After construction the methods only
 * read the object and work on the caller's buffers.
 */
#include "startup/cipher/rijndael256.h"

#include <cstring>
#include <stdexcept>

#include "startup/cipher/rijndael256_aesni.h"
#include "startup/cipher/rijndael256_tables.h"

namespace fw {

namespace {

using rijndael::kInvSbox;
using rijndael::kSbox;
using rijndael::kTd;
using rijndael::kTe;

// Puts byte 0 in the low bits whatever the host's byte order, so row r of a column sits at bit 8 *
// r. Bytes 01 02 03 04 give 0x04030201.
std::uint32_t load(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

void store(std::uint32_t w, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(w);
    p[1] = static_cast<std::uint8_t>(w >> 8);
    p[2] = static_cast<std::uint8_t>(w >> 16);
    p[3] = static_cast<std::uint8_t>(w >> 24);
}

std::uint32_t subWord(std::uint32_t w) {
    return rijndael::column(kSbox[w & 0xff], kSbox[(w >> 8) & 0xff], kSbox[(w >> 16) & 0xff],
                            kSbox[w >> 24]);
}

std::uint32_t invMixColumn(std::uint32_t w) {
    // Td undoes the S-box it includes, so feeding it S(b) leaves InvMixColumns alone.
    return kTd[0][kSbox[w & 0xff]] ^ kTd[1][kSbox[(w >> 8) & 0xff]] ^
           kTd[2][kSbox[(w >> 16) & 0xff]] ^ kTd[3][kSbox[w >> 24]];
}

// Row r of the state moves left by 0, 1, 3, 4 columns in ShiftRows when Nb = 8.
void encryptPortable(const std::uint32_t* rk, const std::uint8_t* in, std::uint8_t* out) {
    std::uint32_t s[8], t[8];
    // The whole block is read before anything is written, so in and out may be the same buffer;
    // the CBC loops depend on that.
    for (int c = 0; c < 8; ++c) s[c] = load(in + 4 * c) ^ rk[c];
#pragma GCC unroll 14
    for (int round = 1; round < Rijndael256::kRounds; ++round) {
        const std::uint32_t* k = rk + 8 * round;
        // Unrolled so the state lives in registers at every optimisation level, not only -O3.
#pragma GCC unroll 8
        for (int c = 0; c < 8; ++c)
            t[c] = kTe[0][s[c] & 0xff] ^ kTe[1][(s[(c + 1) & 7] >> 8) & 0xff] ^
                   kTe[2][(s[(c + 3) & 7] >> 16) & 0xff] ^ kTe[3][s[(c + 4) & 7] >> 24] ^ k[c];
        // Each new column draws on four old ones, so a round is built in t and copied back only
        // when complete.
        std::memcpy(s, t, sizeof s);
    }
    // The last round has no MixColumns, so it uses the plain S-box instead of the combined tables.
    const std::uint32_t* k = rk + 8 * Rijndael256::kRounds;
    for (int c = 0; c < 8; ++c)
        store(rijndael::column(kSbox[s[c] & 0xff], kSbox[(s[(c + 1) & 7] >> 8) & 0xff],
                               kSbox[(s[(c + 3) & 7] >> 16) & 0xff], kSbox[s[(c + 4) & 7] >> 24]) ^
                  k[c],
              out + 4 * c);
}

// Mirrors encryptPortable() with the rows moving right: columns c + 7, c + 5 and c + 4 are c - 1,
// c - 3 and c - 4 modulo 8. Column 0 thus takes row 1 from column 7, row 2 from column 5 and row 3
// from column 4. It needs the dec_ schedule, not enc_ read backwards.
void decryptPortable(const std::uint32_t* dk, const std::uint8_t* in, std::uint8_t* out) {
    std::uint32_t s[8], t[8];
    for (int c = 0; c < 8; ++c) s[c] = load(in + 4 * c) ^ dk[c];
#pragma GCC unroll 14
    for (int round = 1; round < Rijndael256::kRounds; ++round) {
        const std::uint32_t* k = dk + 8 * round;
#pragma GCC unroll 8
        for (int c = 0; c < 8; ++c)
            t[c] = kTd[0][s[c] & 0xff] ^ kTd[1][(s[(c + 7) & 7] >> 8) & 0xff] ^
                   kTd[2][(s[(c + 5) & 7] >> 16) & 0xff] ^ kTd[3][s[(c + 4) & 7] >> 24] ^ k[c];
        std::memcpy(s, t, sizeof s);
    }
    const std::uint32_t* k = dk + 8 * Rijndael256::kRounds;
    for (int c = 0; c < 8; ++c)
        store(rijndael::column(kInvSbox[s[c] & 0xff], kInvSbox[(s[(c + 7) & 7] >> 8) & 0xff],
                               kInvSbox[(s[(c + 5) & 7] >> 16) & 0xff],
                               kInvSbox[s[(c + 4) & 7] >> 24]) ^
                  k[c],
              out + 4 * c);
}

// Called before any byte is changed, so a rejected buffer is left intact. An empty buffer passes
// and the loops do nothing.
void requireWholeBlocks(std::size_t size) {
    if (size % Rijndael256::kBlockSize != 0)
        throw std::invalid_argument("Rijndael256 CBC: data is not a whole number of blocks");
}

}  // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t, kKeySize> key)
    : Rijndael256(key, aesNiAvailable() ? Path::AesNi : Path::Portable) {}

// Asking for AES-NI on a CPU without it quietly gives the portable path; path() tells which one is
// in use.
Rijndael256::Rijndael256(std::span<const std::uint8_t, kKeySize> key, Path path)
    : path_(path == Path::AesNi && aesNiAvailable() ? Path::AesNi : Path::Portable) {
    constexpr std::size_t nk = kKeySize / 4;
    for (std::size_t i = 0; i < nk; ++i) enc_[i] = load(key.data() + 4 * i);
    std::uint8_t rcon = 1;
    // Each word is the one eight places back XORed with a value made from its predecessor. Word 8
    // uses word 7 rotated, substituted and XORed with rcon 1; word 12 uses word 11 substituted
    // only; word 16 is treated like word 8, but with rcon 2.
    for (std::size_t i = nk; i < kWords; ++i) {
        std::uint32_t t = enc_[i - 1];
        if (i % nk == 0) {
            // With byte 0 in the low bits, a right rotation by 8 moves byte 1 to the front, and
            // rcon lands on row 0.
            t = subWord((t >> 8) | (t << 24)) ^ rcon;
            rcon = rijndael::xtime(rcon);
        } else if (i % nk == 4) {
            t = subWord(t);
        }
        enc_[i] = enc_[i - nk] ^ t;
    }
    for (int round = 0; round <= kRounds; ++round)
        for (int c = 0; c < 8; ++c) {
            // Rounds are stored in reverse: round 0 of dec_ is words 112 to 119 of enc_.
            std::uint32_t w = enc_[8 * (kRounds - round) + c];
            // The decryption rounds apply InvMixColumns before they add the key, so the inner keys
            // must be transformed as well. The first and last keys are added where no mixing takes
            // place and stay as they are.
            dec_[8 * round + c] = round == 0 || round == kRounds ? w : invMixColumn(w);
        }
}

bool Rijndael256::aesNiAvailable() {
    // The CPU is probed on the first call only.
    static const bool available = rijndael::aesNiSupported();
    return available;
}

void Rijndael256::encryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    if (path_ == Path::AesNi)
        rijndael::aesniEncryptBlock(enc_.data(), in, out);
    else
        encryptPortable(enc_.data(), in, out);
}

void Rijndael256::decryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    if (path_ == Path::AesNi)
        rijndael::aesniDecryptBlock(dec_.data(), in, out);
    else
        decryptPortable(dec_.data(), in, out);
}

void Rijndael256::cbcEncrypt(std::span<const std::uint8_t, kBlockSize> iv,
                             std::span<std::uint8_t> data) const {
    requireWholeBlocks(data.size());
    if (path_ == Path::AesNi) {
        rijndael::aesniCbcEncrypt(enc_.data(), iv.data(), data.data(), data.size() / kBlockSize);
        return;
    }
    // Points at the IV first and then at the block just encrypted in place, which is the chaining
    // value for the next one.
    const std::uint8_t* prev = iv.data();
    for (std::size_t off = 0; off < data.size(); off += kBlockSize) {
        std::uint8_t* block = data.data() + off;
        for (std::size_t i = 0; i < kBlockSize; ++i) block[i] ^= prev[i];
        encryptPortable(enc_.data(), block, block);
        prev = block;
    }
}

void Rijndael256::cbcDecrypt(std::span<const std::uint8_t, kBlockSize> iv,
                             std::span<std::uint8_t> data) const {
    requireWholeBlocks(data.size());
    if (path_ == Path::AesNi) {
        rijndael::aesniCbcDecrypt(dec_.data(), iv.data(), data.data(), data.size() / kBlockSize);
        return;
    }
    std::uint8_t prev[kBlockSize], saved[kBlockSize];
    std::memcpy(prev, iv.data(), kBlockSize);
    for (std::size_t off = 0; off < data.size(); off += kBlockSize) {
        std::uint8_t* block = data.data() + off;
        // Decrypting in place destroys the cipher text that the next block has to be XORed with,
        // so a copy is kept first.
        std::memcpy(saved, block, kBlockSize);
        decryptPortable(dec_.data(), block, block);
        for (std::size_t i = 0; i < kBlockSize; ++i) block[i] ^= prev[i];
        std::memcpy(prev, saved, kBlockSize);
    }
}

}  // namespace fw
