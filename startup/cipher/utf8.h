#pragma once
// UTF-8 well-formedness, as the documents' plain text must be.

#include <cstdint>
#include <span>
#include <string_view>

namespace fw {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool isUtf8(std::span<const std::uint8_t> bytes);
bool isUtf8(std::string_view text);

}  // namespace fw
