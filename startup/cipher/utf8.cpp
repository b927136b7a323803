/*
 * Validates UTF-8 in one forward pass: ASCII is skipped a word at a time, and each longer sequence
 * is decoded to its code point so that its range can be tested.
 */
#include "startup/cipher/utf8.h"

#include <cstring>

namespace fw {

bool isUtf8(std::span<const std::uint8_t> s) {
    std::size_t i = 0;
    while (i < s.size()) {
        // Runs of ASCII, the bulk of a document, go eight bytes at a time.
        while (s.size() - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            // A set high bit in one of the eight bytes sends the word to the per-byte path; the
            // byte order of the word does not matter.
            if ((word & 0x8080808080808080ull) != 0) break;
            i += 8;
        }
        if (i == s.size()) break;
        std::uint8_t b = s[i];
        std::size_t len;
        std::uint32_t cp;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xe0) == 0xc0) {
            len = 2;
            cp = b & 0x1f;
        } else if ((b & 0xf0) == 0xe0) {
            len = 3;
            cp = b & 0x0f;
        } else if ((b & 0xf8) == 0xf0) {
            len = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        // Rejects a cut-off sequence before its continuation bytes are read past the end.
        if (s.size() - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) return false;
            cp = cp << 6 | (s[i + k] & 0x3f);
        }
        // Smallest code point per sequence length: C0 80 decodes to 0, below the 0x80 for length
        // 2, so it is overlong.
        constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += len;
    }
    return true;
}

bool isUtf8(std::string_view text) {
    return isUtf8(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace fw
