/*
 * Runs the 256-bit state through the CPU's 128-bit AES instructions as two halves, a and b. Each
 * round first permutes bytes across the halves and then applies one AES instruction to each, using
 * masks computed at compile time and round keys loaded at the start of each call. CBC encryption
 * goes block by block, since each block needs the one before; CBC decryption takes two at a time.
 * On other processors the support test returns false and the remaining functions do nothing, so
 * callers must ask aesNiSupported() first.
 */
#include "startup/cipher/rijndael256_aesni.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <array>

// Lets the compiler use these instructions in the marked functions only, so the rest of the
// program still runs on a CPU without them.
#define FW_AESNI __attribute__((target("aes,ssse3")))

namespace fw::rijndael {

namespace {

// AESENC/AESDEC shift the rows of each 128-bit half by 0, 1, 2, 3 columns within the half; the
// 256-bit state needs 0, 1, 3, 4 across both halves. Before each round the state is permuted so
// that the per-half shift lands every byte where the wide shift would have put it. A mask entry
// says which byte of one input half goes to each output byte (0x80: none, pshufb writes zero).
struct Masks {
    std::array<std::array<std::uint8_t, 16>, 4> m{};  // [out half * 2 + in half]
};

// Only rows 2 and 3 differ from the shifts of the 128-bit block.
constexpr int kShift[4] = {0, 1, 3, 4};

constexpr Masks makeMasks(bool inverse) {
    Masks masks{};
    for (auto& m : masks.m) m.fill(0x80);
    for (int h = 0; h < 2; ++h)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                // dst is the place from which the instruction's own shift will bring a byte to row
                // r, column c of half h; src is where the wide shift would have taken it from.
                // Encrypting with h = 0, r = 2, c = 3 gives dst = 2 + 4 * 1 = 6 and src = 2 + 4 *
                // 6 = 26, so m[1][6] = 10: byte 10 of the upper half goes to byte 6 of the lower.
                int dst =
                    inverse ? 16 * h + r + 4 * ((c - r + 4) % 4) : 16 * h + r + 4 * ((c + r) % 4);
                int src = inverse ? r + 4 * ((4 * h + c - kShift[r] + 8) % 8)
                                  : r + 4 * ((4 * h + c + kShift[r]) % 8);
                masks.m[2 * (dst / 16) + src / 16][dst % 16] = static_cast<std::uint8_t>(src % 16);
            }
    return masks;
}

constexpr Masks kEncMasks = makeMasks(false);
constexpr Masks kDecMasks = makeMasks(true);

// The first letter names the output half and the second the input half, in the order of Masks::m.
struct Shuffle {
    __m128i aa, ab, ba, bb;
};

FW_AESNI Shuffle loadShuffle(const Masks& masks) {
    auto get = [&](int i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(masks.m[i].data()));
    };
    return {get(0), get(1), get(2), get(3)};
}

// Each output byte comes from exactly one input half and is zero in the other shuffle, so OR joins
// them without loss. Both results are computed before either half is overwritten, because each
// needs both old halves.
FW_AESNI inline void permute(const Shuffle& s, __m128i& a, __m128i& b) {
    __m128i na = _mm_or_si128(_mm_shuffle_epi8(a, s.aa), _mm_shuffle_epi8(b, s.ab));
    __m128i nb = _mm_or_si128(_mm_shuffle_epi8(a, s.ba), _mm_shuffle_epi8(b, s.bb));
    a = na;
    b = nb;
}

struct Keys {
    __m128i k[15][2];
};

// Copies the schedule words as they lie in memory. This processor family is little-endian, so byte
// 0 of each word comes first, as in the data blocks.
FW_AESNI void loadKeys(const std::uint32_t* words, Keys& keys) {
    for (int r = 0; r < 15; ++r)
        for (int h = 0; h < 2; ++h)
            keys.k[r][h] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 8 * r + 4 * h));
}

FW_AESNI inline void encrypt(const Keys& keys, const Shuffle& s, __m128i& a, __m128i& b) {
    a = _mm_xor_si128(a, keys.k[0][0]);
    b = _mm_xor_si128(b, keys.k[0][1]);
    for (int r = 1; r < 14; ++r) {
        permute(s, a, b);
        a = _mm_aesenc_si128(a, keys.k[r][0]);
        b = _mm_aesenc_si128(b, keys.k[r][1]);
    }
    // The last instruction leaves out MixColumns but still shifts rows, so the permutation is
    // needed here too.
    permute(s, a, b);
    a = _mm_aesenclast_si128(a, keys.k[14][0]);
    b = _mm_aesenclast_si128(b, keys.k[14][1]);
}

// Expects the dec_ schedule and the inverse masks: AESDEC applies InvMixColumns before it adds the
// key, which is why the inner keys were transformed beforehand.
FW_AESNI inline void decrypt(const Keys& keys, const Shuffle& s, __m128i& a, __m128i& b) {
    a = _mm_xor_si128(a, keys.k[0][0]);
    b = _mm_xor_si128(b, keys.k[0][1]);
    for (int r = 1; r < 14; ++r) {
        permute(s, a, b);
        a = _mm_aesdec_si128(a, keys.k[r][0]);
        b = _mm_aesdec_si128(b, keys.k[r][1]);
    }
    permute(s, a, b);
    a = _mm_aesdeclast_si128(a, keys.k[14][0]);
    b = _mm_aesdeclast_si128(b, keys.k[14][1]);
}

// Two blocks at once: four independent halves keep the AES unit's pipeline full.
FW_AESNI inline void decrypt2(const Keys& keys, const Shuffle& s, __m128i& a0, __m128i& b0,
                              __m128i& a1, __m128i& b1) {
    a0 = _mm_xor_si128(a0, keys.k[0][0]);
    b0 = _mm_xor_si128(b0, keys.k[0][1]);
    a1 = _mm_xor_si128(a1, keys.k[0][0]);
    b1 = _mm_xor_si128(b1, keys.k[0][1]);
    for (int r = 1; r < 14; ++r) {
        permute(s, a0, b0);
        permute(s, a1, b1);
        a0 = _mm_aesdec_si128(a0, keys.k[r][0]);
        b0 = _mm_aesdec_si128(b0, keys.k[r][1]);
        a1 = _mm_aesdec_si128(a1, keys.k[r][0]);
        b1 = _mm_aesdec_si128(b1, keys.k[r][1]);
    }
    permute(s, a0, b0);
    permute(s, a1, b1);
    a0 = _mm_aesdeclast_si128(a0, keys.k[14][0]);
    b0 = _mm_aesdeclast_si128(b0, keys.k[14][1]);
    a1 = _mm_aesdeclast_si128(a1, keys.k[14][0]);
    b1 = _mm_aesdeclast_si128(b1, keys.k[14][1]);
}

FW_AESNI inline __m128i load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

FW_AESNI inline void store(std::uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

}  // namespace

// Both features are required: the rounds use the AES instructions, and permute() uses the SSSE3
// byte shuffle.
bool aesNiSupported() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("aes") && __builtin_cpu_supports("ssse3");
}

FW_AESNI void aesniEncryptBlock(const std::uint32_t* enc, const std::uint8_t* in,
                                std::uint8_t* out) {
    Keys keys;
    loadKeys(enc, keys);
    Shuffle s = loadShuffle(kEncMasks);
    // Both halves are loaded before anything is stored, so in and out may be the same buffer.
    __m128i a = load(in), b = load(in + 16);
    encrypt(keys, s, a, b);
    store(out, a);
    store(out + 16, b);
}

FW_AESNI void aesniDecryptBlock(const std::uint32_t* dec, const std::uint8_t* in,
                                std::uint8_t* out) {
    Keys keys;
    loadKeys(dec, keys);
    Shuffle s = loadShuffle(kDecMasks);
    __m128i a = load(in), b = load(in + 16);
    decrypt(keys, s, a, b);
    store(out, a);
    store(out + 16, b);
}

FW_AESNI void aesniCbcEncrypt(const std::uint32_t* enc, const std::uint8_t* iv, std::uint8_t* data,
                              std::size_t blocks) {
    Keys keys;
    loadKeys(enc, keys);
    Shuffle s = loadShuffle(kEncMasks);
    // pa and pb hold the chaining value: the IV at first, then the cipher block just produced.
    __m128i pa = load(iv), pb = load(iv + 16);
    for (std::size_t i = 0; i < blocks; ++i, data += 32) {
        pa = _mm_xor_si128(pa, load(data));
        pb = _mm_xor_si128(pb, load(data + 16));
        encrypt(keys, s, pa, pb);
        store(data, pa);
        store(data + 16, pb);
    }
}

FW_AESNI void aesniCbcDecrypt(const std::uint32_t* dec, const std::uint8_t* iv, std::uint8_t* data,
                              std::size_t blocks) {
    Keys keys;
    loadKeys(dec, keys);
    Shuffle s = loadShuffle(kDecMasks);
    __m128i pa = load(iv), pb = load(iv + 16);
    std::size_t i = 0;
    // Takes pairs as long as two blocks remain. Five blocks are done as 0 and 1, 2 and 3, and then
    // 4 by the code after the loop; a single block skips the loop.
    for (; i + 2 <= blocks; i += 2, data += 64) {
        // The cipher text is kept in registers because the stores below overwrite it. The first
        // block is XORed with the previous chaining value, the second with the first one's cipher
        // text, and the second one's becomes the new chaining value.
        __m128i c0a = load(data), c0b = load(data + 16), c1a = load(data + 32),
                c1b = load(data + 48);
        __m128i a0 = c0a, b0 = c0b, a1 = c1a, b1 = c1b;
        decrypt2(keys, s, a0, b0, a1, b1);
        store(data, _mm_xor_si128(a0, pa));
        store(data + 16, _mm_xor_si128(b0, pb));
        store(data + 32, _mm_xor_si128(a1, c0a));
        store(data + 48, _mm_xor_si128(b1, c0b));
        pa = c1a;
        pb = c1b;
    }
    // At most one block is left, so the chaining value need not be carried further.
    if (i < blocks) {
        __m128i ca = load(data), cb = load(data + 16);
        __m128i a = ca, b = cb;
        decrypt(keys, s, a, b);
        store(data, _mm_xor_si128(a, pa));
        store(data + 16, _mm_xor_si128(b, pb));
    }
}

}  // namespace fw::rijndael

#else

namespace fw::rijndael {

// This answer makes Rijndael256 settle on its portable path, so it never reaches the empty
// functions below; they let its calls compile and link without a processor check of their own.
bool aesNiSupported() {
    return false;
}
void aesniEncryptBlock(const std::uint32_t*, const std::uint8_t*, std::uint8_t*) {}
void aesniDecryptBlock(const std::uint32_t*, const std::uint8_t*, std::uint8_t*) {}
void aesniCbcEncrypt(const std::uint32_t*, const std::uint8_t*, std::uint8_t*, std::size_t) {}
void aesniCbcDecrypt(const std::uint32_t*, const std::uint8_t*, std::uint8_t*, std::size_t) {}

}  // namespace fw::rijndael

#endif
