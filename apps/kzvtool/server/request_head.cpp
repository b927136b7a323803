/*
 * Turns the bytes received on a connection into one request head, or reports that more are needed
 * or which error status to answer. The parser looks for the blank line first, then checks the
 * request line, reduces the target to a decoded path and walks the header fields for those that
 * affect connection reuse. It keeps no state between calls, so an incomplete head is parsed again
 * from its start when more bytes arrive.
 */
#include "apps/kzvtool/server/request_head.h"

#include <algorithm>
#include <cctype>

namespace kzv {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Compares whole comma-separated items without regard to case: "keep-alive, Close" contains
// "close", while "closed" does not.
bool containsToken(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        if (equalsIgnoringCase(item, token)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

HeadParse bad(int status) {
    HeadParse p;
    p.state = HeadParse::State::Bad;
    p.status = status;
    return p;
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be present: "%4" has size 2 and fails at i = 0, while "%41" passes and
        // gives 4 * 16 + 1 = 65, "A".
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hexValue(text[i + 1]);
        int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Output is not scanned again, so "%2541" becomes "%41" and not "A".
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

HeadParse parseRequestHead(std::string_view received) {
    std::size_t end = received.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        if (received.size() > kMaxHeadBytes) return bad(431);
        return {};
    }
    // The same limit for a head that arrived whole; the 4 counts its closing blank line.
    if (end + 4 > kMaxHeadBytes) return bad(431);
    std::string_view head = received.substr(0, end);

    std::size_t lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    std::size_t sp1 = line.find(' ');
    std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    // Exactly two spaces are accepted. A missing first one carries over into sp2, so a single test
    // covers both.
    if (sp1 == 0 || sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != line.npos)
        return bad(400);
    std::string_view method = line.substr(0, sp1);
    std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string_view version = line.substr(sp2 + 1);
    if (!version.starts_with("HTTP/")) return bad(400);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return bad(505);
    for (char c : method)
        if (!std::isupper(static_cast<unsigned char>(c))) return bad(400);

    // An absolute-form target names its path after the authority.
    if (target.starts_with("http://") || target.starts_with("https://")) {
        std::size_t slash = target.find('/', target.find("//") + 2);
        target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
    }
    // npos is the largest value, so min picks whichever mark exists. Cutting before decoding keeps
    // an escaped "%3F" as part of the path.
    target = target.substr(0, std::min(target.find('?'), target.find('#')));
    auto path = percentDecode(target);
    if (!path || target.empty()) return bad(400);

    HeadParse p;
    p.head.method = std::string(method);
    p.head.path = std::move(*path);
    p.head.keepAlive = version == "HTTP/1.1";
    std::string_view rest = lineEnd == std::string_view::npos ? "" : head.substr(lineEnd + 2);
    while (!rest.empty()) {
        std::size_t next = rest.find("\r\n");
        std::string_view field = rest.substr(0, next);
        rest = next == std::string_view::npos ? "" : rest.substr(next + 2);
        std::size_t colon = field.find(':');
        if (colon == std::string_view::npos || colon == 0) return bad(400);
        std::string_view name = field.substr(0, colon);
        std::string_view value = field.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        if (equalsIgnoringCase(name, "Connection")) {
            if (containsToken(value, "close")) p.head.keepAlive = false;
            // Tested second, so it wins when one field lists both tokens.
            if (containsToken(value, "keep-alive")) p.head.keepAlive = true;
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            p.head.hasBody = true;
        } else if (equalsIgnoringCase(name, "Content-Length")) {
            // "0" and "000" mean no body; any other text, even a malformed number, counts as one.
            if (value.find_first_not_of("0 \t") != std::string_view::npos) p.head.hasBody = true;
        }
    }
    // Done after the loop so that a body overrides keep-alive whatever the order of the fields.
    if (p.head.hasBody) p.head.keepAlive = false;
    p.state = HeadParse::State::Complete;
    p.length = end + 4;
    return p;
}

}  // namespace kzv
