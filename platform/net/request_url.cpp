/*
 * Turns an address into a URL of printable ASCII. An address with a scheme keeps its structure and
 * has only spaces, control bytes and non-ASCII bytes percent-escaped; anything else is taken as a
 * file path, made absolute and escaped more strictly.
 */
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/net/http.h"

namespace fw {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void appendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

bool isAlpha(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAlnum(unsigned char c) {
    return isAlpha(c) || (c >= '0' && c <= '9');
}

bool hasScheme(std::string_view address) {
    std::size_t end = address.find("://");
    if (end == std::string_view::npos || end == 0) return false;
    if (!isAlpha(static_cast<unsigned char>(address[0]))) return false;
    for (char c : address.substr(0, end)) {
        if (!isAlnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

}  // namespace

std::string requestUrl(const std::string& address) {
    std::string out;
    if (hasScheme(address)) {
        for (char ch : address) {
            auto c = static_cast<unsigned char>(ch);
            // '%' passes through, so an address that already holds %20 is not escaped twice.
            if (c <= ' ' || c >= 0x7F)
                appendEscaped(out, c);
            else
                out += ch;
        }
        return out;
    }
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(address, ec);
    std::string full = ec ? address : path.string();
    out = "file://";
    for (char ch : full) {
        auto c = static_cast<unsigned char>(ch);
        if (isAlnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
            out += ch;
        else
            appendEscaped(out, c);
    }
    return out;
}

}  // namespace fw
