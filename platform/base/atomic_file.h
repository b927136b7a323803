#pragma once
// Whole-file writes that never leave a partial file under the final name.

#include <cstdint>
#include <span>
#include <string>

namespace fw {

// Writes `bytes` to a temporary file beside `path` and renames it to `path`, so readers see
// either no file or the whole one. False (and no file left behind) when any step fails.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace fw
