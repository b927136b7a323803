#pragma once
// Files of the house-ad cache in the persistent-data folder. Cache files are written once and
// never replaced; each write goes to a temporary name in the same folder and is renamed onto its
// name, so a reader (a later run after a killed process among them) sees either no file or the
// whole file, never a truncated one.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace houseads {

bool fileExists(const std::string& path);  // A regular file is there.

// Writes `bytes` to a temporary file beside `path` and renames it onto `path`. False (and no
// file at `path` from this call) when a step fails; the temporary file is removed then.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
bool writeFileAtomically(const std::string& path, std::string_view text);

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path);
std::optional<std::string> readFileText(const std::string& path);

// A package name that can stand in a file name: not empty, not "." or "..", no "/", "\" or
// control characters. Names from the configuration documents are checked before use in paths.
bool isPlainFileName(std::string_view name);

// The platform store app's details page of a package: "market://details?id=PACKAGE".
std::string storeDetailsLink(std::string_view package);

}  // namespace houseads
