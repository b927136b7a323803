#include "startup/cipher/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace fw {

namespace {

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    if (bytes.empty()) return out;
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

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!isSpace(c)) clean.push_back(c);
    if (clean.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=')
        ++padding;
    for (std::size_t i = 0; i + padding < clean.size(); ++i)
        if (!isBase64Char(clean[i])) return std::nullopt;
    std::vector<std::uint8_t> out(clean.size() / 4 * 3);
    std::size_t done = 0, written = 0;
    constexpr std::size_t kChunk = 4 * (1 << 20);
    while (done < clean.size()) {
        std::size_t n = std::min(kChunk, clean.size() - done);
        int w = EVP_DecodeBlock(out.data() + written,
                                reinterpret_cast<const unsigned char*>(clean.data()) + done,
                                static_cast<int>(n));
        if (w < 0) return std::nullopt;
        done += n;
        written += static_cast<std::size_t>(w);
    }
    out.resize(written - padding);
    return out;
}

}  // namespace fw
