#pragma once
// The S-boxes and round tables of Rijndael, built at compile time from the field arithmetic.
// Words are little-endian columns: row 0 in the low byte.

#include <array>
#include <cstdint>

namespace fw::rijndael {

constexpr std::uint8_t xtime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1b : 0x00));
}

constexpr std::uint8_t mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t p = 0;
    for (; b != 0; b >>= 1, a = xtime(a))
        if ((b & 1) != 0) p ^= a;
    return p;
}

constexpr std::uint8_t rotl8(std::uint8_t x, int n) {
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

constexpr std::uint32_t rotl32(std::uint32_t x, int n) {
    return n == 0 ? x : (x << n) | (x >> (32 - n));
}

constexpr std::array<std::uint8_t, 256> makeSbox() {
    // Powers of the generator 3 give the multiplicative inverse as exp[255 - log[x]].
    std::array<std::uint8_t, 256> exp{}, log{};
    std::uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        exp[i] = x;
        log[x] = static_cast<std::uint8_t>(i);
        x = mul(x, 3);
    }
    std::array<std::uint8_t, 256> s{};
    for (int v = 0; v < 256; ++v) {
        std::uint8_t inv = v == 0 ? 0 : exp[(255 - log[v]) % 255];
        s[v] = static_cast<std::uint8_t>(inv ^ rotl8(inv, 1) ^ rotl8(inv, 2) ^ rotl8(inv, 3) ^
                                         rotl8(inv, 4) ^ 0x63);
    }
    return s;
}

inline constexpr std::array<std::uint8_t, 256> kSbox = makeSbox();

constexpr std::array<std::uint8_t, 256> makeInvSbox() {
    std::array<std::uint8_t, 256> inv{};
    for (int v = 0; v < 256; ++v) inv[kSbox[v]] = static_cast<std::uint8_t>(v);
    return inv;
}

inline constexpr std::array<std::uint8_t, 256> kInvSbox = makeInvSbox();

constexpr std::uint32_t column(std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
    return std::uint32_t{r0} | std::uint32_t{r1} << 8 | std::uint32_t{r2} << 16 |
           std::uint32_t{r3} << 24;
}

using Table = std::array<std::array<std::uint32_t, 256>, 4>;

// te[k][x]: the MixColumns column of S(x) entering from row k.
constexpr Table makeEncTable() {
    Table t{};
    for (int x = 0; x < 256; ++x) {
        std::uint8_t s = kSbox[x];
        std::uint32_t w = column(mul(s, 2), s, s, mul(s, 3));
        for (int k = 0; k < 4; ++k) t[k][x] = rotl32(w, 8 * k);
    }
    return t;
}

// td[k][x]: the InvMixColumns column of S⁻¹(x) entering from row k.
constexpr Table makeDecTable() {
    Table t{};
    for (int x = 0; x < 256; ++x) {
        std::uint8_t s = kInvSbox[x];
        std::uint32_t w = column(mul(s, 14), mul(s, 9), mul(s, 13), mul(s, 11));
        for (int k = 0; k < 4; ++k) t[k][x] = rotl32(w, 8 * k);
    }
    return t;
}

inline constexpr Table kTe = makeEncTable();
inline constexpr Table kTd = makeDecTable();

}  // namespace fw::rijndael
