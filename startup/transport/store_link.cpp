/*
 * Builds store links by joining a fixed scheme or host, a path, one key and one value. Both link
 * builders pass the value alone through the encoder; path and key go in as given, so callers must
 * supply them ready for use.
 */
#include "startup/transport/store_link.h"

namespace kzvstore {

std::string encodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Works byte by byte, so a multi-byte UTF-8 character becomes several escapes.
    for (unsigned char c : value) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == ':';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then low: "/" is 0x2F and becomes "%2F".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string marketLink(std::string_view path, std::string_view key, std::string_view value) {
    return "market://" + std::string(path) + "?" + std::string(key) + "=" + encodeQueryValue(value);
}

std::string storeWebLink(std::string_view path, std::string_view key, std::string_view value) {
    return "https://play.google.com" + std::string(path) + "?" + std::string(key) + "=" +
           encodeQueryValue(value);
}

}  // namespace kzvstore
