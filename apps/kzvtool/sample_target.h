#pragma once
// Where `kzvtool sample-content` may write its tree.

#include <filesystem>
#include <string>

namespace kzv {

// Empty when the tree may be written to `dir`, else why not: the file-system root never, a
// folder that holds anything only with `force`, and never something that is not a folder.
std::string sampleContentRefusal(const std::filesystem::path& dir, bool force);

}  // namespace kzv
