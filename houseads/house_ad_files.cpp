/*
 * Wraps file streams and filesystem calls so that a failed one shows as false or an empty
 * optional. Both writers end in the byte version, which builds the file under a temporary name
 * first. Paths are used as given, so a caller must check a package name before building a path
 * from it.
 */
#include "houseads/house_ad_files.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "startup/transport/store_link.h"

namespace houseads {

bool fileExists(const std::string& path) {
    // With the error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The temporary name is unique per process and call, so two writers never share one.
    static std::atomic<unsigned> counter{0};
    const std::string temp =
        path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    bool ok = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            // Buffered data may fail only when flushed, so the stream is tested after this. The
            // enclosing block closes the file before the rename.
            out.flush();
            ok = static_cast<bool>(out);
        }
    }
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

bool writeFileAtomically(const std::string& path, std::string_view text) {
    return writeFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, unlike the nullopt for one that does not open.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::string> readFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Where char is signed, bytes of UTF-8 letters are negative and would pass for control
    // characters without the cast.
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

std::string storeDetailsLink(std::string_view package) {
    return kzvstore::marketLink("details", "id", package);
}

}  // namespace houseads
