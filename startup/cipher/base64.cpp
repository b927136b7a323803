/*
 * Converts between bytes and Base64 text in chunks small enough for the int lengths of the EVP
 * functions. Decoding has two routes: text that is already compact goes straight to decodeClean(),
 * while other text is first stripped of white space and checked character by character. Both
 * routes hand over a length divisible by four and a known padding count, which decodeClean() needs
 * to cut the result to size.
 */
#include "startup/cipher/base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace fw {

namespace {

// kAlphabet has to stay 0: isCompact() ORs the classes together, and the result is 0 only if every
// character was in the alphabet.
enum : std::uint8_t { kAlphabet = 0, kSpace = 1, kPad = 2, kInvalid = 4 };

constexpr std::array<std::uint8_t, 256> makeClasses() {
    std::array<std::uint8_t, 256> c{};
    c.fill(kInvalid);
    for (int ch = 'A'; ch <= 'Z'; ++ch) c[ch] = kAlphabet;
    for (int ch = 'a'; ch <= 'z'; ++ch) c[ch] = kAlphabet;
    for (int ch = '0'; ch <= '9'; ++ch) c[ch] = kAlphabet;
    c['+'] = c['/'] = kAlphabet;
    c[' '] = c['\t'] = c['\r'] = c['\n'] = kSpace;
    c['='] = kPad;
    return c;
}

constexpr std::array<std::uint8_t, 256> kClasses = makeClasses();

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    if (bytes.empty()) return out;
    // Four characters per started group of three, plus one for the NUL that EVP_EncodeBlock
    // appends. Five bytes need 4 * (7 / 3) + 1 = 9, and the final resize cuts that to 8.
    out.resize(4 * ((bytes.size() + 2) / 3) + 1);
    std::size_t done = 0, written = 0;
    // EVP_EncodeBlock takes an int length; feed it whole groups of three bytes at a time.
    constexpr std::size_t kChunk = 3 * (1 << 20);
    while (done < bytes.size()) {
        std::size_t n = std::min(kChunk, bytes.size() - done);
        int w = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()) + written,
                                bytes.data() + done, static_cast<int>(n));
        done += n;
        written += static_cast<std::size_t>(w);
    }
    out.resize(written);
    return out;
}

namespace {

// Text with no white space and '=' at most in the last two places, or empty.
bool isCompact(std::string_view text) {
    // A single character counts as not compact, so the slower pass decides: a lone space decodes
    // to nothing, a lone letter fails on its length.
    if (text.size() < 2) return text.empty();
    std::uint8_t acc = 0;
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
        acc |= kClasses[static_cast<unsigned char>(text[i])];
    std::uint8_t a = kClasses[static_cast<unsigned char>(text[text.size() - 2])];
    std::uint8_t b = kClasses[static_cast<unsigned char>(text[text.size() - 1])];
    return acc == kAlphabet && (a == kAlphabet || (a == kPad && b == kPad)) &&
           (b == kAlphabet || b == kPad);
}

std::optional<std::vector<std::uint8_t>> decodeClean(std::string_view clean, std::size_t padding) {
    std::vector<std::uint8_t> out(clean.size() / 4 * 3);
    std::size_t done = 0, written = 0;
    // A multiple of four, so that no group of four characters is split between two calls.
    constexpr std::size_t kChunk = 4 * (1 << 20);
    while (done < clean.size()) {
        std::size_t chunk = std::min(kChunk, clean.size() - done);
        int w = EVP_DecodeBlock(out.data() + written,
                                reinterpret_cast<const unsigned char*>(clean.data()) + done,
                                static_cast<int>(chunk));
        if (w < 0) return std::nullopt;
        done += chunk;
        written += static_cast<std::size_t>(w);
    }
    // EVP_DecodeBlock turns '=' into zero bits and counts them: "YQ==" yields 3 bytes, of which 3
    // - 2 = 1 is real.
    out.resize(written - padding);
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    if (isCompact(text)) {
        // There is no white space left to drop, so a wrong length here is final.
        if (text.size() % 4 != 0) return std::nullopt;
        std::size_t padding =
            text.empty() ? 0 : (text.back() == '=') + (text[text.size() - 2] == '=');
        return decodeClean(text, padding);
    }
    // EVP_DecodeBlock accepts '=' anywhere and no inner white space, so this pass drops white
    // space and checks that nothing but padding follows the first '='.
    std::string clean(text.size(), '\0');
    std::size_t n = 0, firstPad = std::string::npos;
    for (char ch : text) {
        std::uint8_t cls = kClasses[static_cast<unsigned char>(ch)];
        if (cls == kSpace) continue;
        if (cls == kInvalid || (cls == kAlphabet && firstPad != std::string::npos))
            return std::nullopt;
        // The position counts kept characters, not those of text. "YQ = =" becomes "YQ==" with
        // firstPad 2 and n 4, hence a padding of 2.
        if (cls == kPad && firstPad == std::string::npos) firstPad = n;
        clean[n++] = ch;
    }
    clean.resize(n);
    std::size_t padding = firstPad == std::string::npos ? 0 : n - firstPad;
    if (n % 4 != 0 || padding > 2) return std::nullopt;
    return decodeClean(clean, padding);
}

}  // namespace fw
