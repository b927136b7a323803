/*
 * Undoes the pairwise swap on whole characters: the text is cut into views, the views change
 * places and are then joined, so multi-byte sequences keep their byte order.
 */
#include "startup/config/id_unscrambling.h"

#include <utility>
#include <vector>

namespace KzvAdSdk {

namespace {

// Splits UTF-8 text into characters: a byte and the continuation bytes after it.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        out.push_back(text.substr(i, end - i));
        i = end;
    }
    return out;
}

}  // namespace

std::optional<std::string> unscrambleID(std::string_view value) {
    std::vector<std::string_view> chars = characters(value);
    const std::size_t n = chars.size();
    if (n < 5) return std::nullopt;
    // An even count keeps its last character out of the pairs: n = 8 gives 7, so (1,2), (3,4) and
    // (5,6) swap and index 7 stays.
    const std::size_t middleEnd = n % 2 == 0 ? n - 1 : n;
    for (std::size_t i = 1; i + 1 < middleEnd; i += 2) std::swap(chars[i], chars[i + 1]);
    std::string out;
    out.reserve(value.size());
    for (std::string_view c : chars) out += c;
    return out;
}

}  // namespace KzvAdSdk
