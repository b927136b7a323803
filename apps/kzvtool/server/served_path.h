#pragma once
// How the content server maps a request path onto its root folder.

#include <filesystem>
#include <optional>
#include <string_view>

namespace kzv {

// The file under `canonicalRoot` (an absolute path without symlinks) that the decoded request
// path names, or empty when the path does not start with "/", holds "//", a backslash, a NUL
// or control character, or leaves the root through "..", a symlink or otherwise. The file need
// not exist.
std::optional<std::filesystem::path> resolveServedPath(const std::filesystem::path& canonicalRoot,
                                                       std::string_view requestPath);

// Whether a path names a configuration document (".xml" or ".txt"), whose absence the server
// answers with the "site-info" page instead of 404.
bool isDocumentPath(std::string_view requestPath);

// The Content-Type of a file by its extension (case-insensitive); octet-stream when unknown.
std::string_view contentTypeFor(std::string_view path);

}  // namespace kzv
