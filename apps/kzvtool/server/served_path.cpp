/*
 * Maps a decoded request path to a file path below the served root and classifies paths by
 * extension. The mapping rejects odd characters, works out "." and ".." on the text alone, then
 * resolves symlinks and checks the result against the root. It does not say whether the file
 * exists; the caller finds that out by opening it.
 */
#include "apps/kzvtool/server/served_path.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

namespace kzv {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, so "/srv/site2" is not under "/srv/site" although the text
// begins alike.
bool isUnder(const fs::path& root, const fs::path& p) {
    auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    return r == root.end();
}

std::string lowerExtension(std::string_view path) {
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "/v1.2/readme" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string ext(path.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

}  // namespace

std::optional<fs::path> resolveServedPath(const fs::path& canonicalRoot,
                                          std::string_view requestPath) {
    if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
    for (unsigned char c : requestPath)
        if (c < 0x20 || c == 0x7f || c == '\\') return std::nullopt;
    // "//" would let a request spell an absolute path ("//etc/passwd").
    if (requestPath.find("//") != std::string_view::npos) return std::nullopt;

    std::vector<std::string_view> segments;
    std::size_t pos = 0;
    while (pos <= requestPath.size()) {
        auto next = requestPath.find('/', pos);
        if (next == std::string_view::npos) next = requestPath.size();
        auto seg = requestPath.substr(pos, next - pos);
        pos = next + 1;
        if (seg.empty() || seg == ".") continue;
        if (seg == "..") {
            // Climbing above the root is refused, not clamped: "/a/../b" gives "b", while "/../b"
            // gives nothing.
            if (segments.empty()) return std::nullopt;
            segments.pop_back();
            continue;
        }
        segments.push_back(seg);
    }

    fs::path candidate = canonicalRoot;
    for (auto seg : segments) candidate /= fs::path(std::string(seg));

    // Symlinks are resolved so that a link inside the root cannot hand out a file outside it.
    std::error_code ec;
    // The weak form accepts a tail that does not exist, so a missing document still yields a path
    // and the caller can answer with its page.
    fs::path resolved = fs::weakly_canonical(candidate, ec);
    if (ec || !isUnder(canonicalRoot, resolved)) return std::nullopt;
    return resolved;
}

bool isDocumentPath(std::string_view requestPath) {
    // The extension is lowercased first, so "/A.XML" counts too.
    auto ext = lowerExtension(requestPath);
    return ext == ".xml" || ext == ".txt";
}

std::string_view contentTypeFor(std::string_view path) {
    auto ext = lowerExtension(path);
    if (ext == ".xml") return "application/xml";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".png") return "image/png";
    if (ext == ".gif") return "image/gif";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
    if (ext == ".json") return "application/json";
    return "application/octet-stream";
}

}  // namespace kzv
