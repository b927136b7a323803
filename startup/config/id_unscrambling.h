#pragma once
// The scrambling of identifiers in configuration documents: after the first character the
// characters are swapped pairwise; an even-length value also keeps its last character.

#include <optional>
#include <string>
#include <string_view>

namespace KzvAdSdk {

// The plain identifier ("abcdefg" -> "acbedgf", "abcdefgh" -> "acbedgfh"), or none for a value
// of fewer than 5 characters. Characters are UTF-8 sequences, never split.
std::optional<std::string> unscrambleID(std::string_view value);

}  // namespace KzvAdSdk
