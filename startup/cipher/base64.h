#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks) over OpenSSL's EVP routines.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// Encodes bytes as one line of Base64.
std::string base64Encode(std::span<const std::uint8_t> bytes);

// Decodes Base64, ignoring ASCII white space anywhere; empty on a character outside the alphabet,
// a length that is not a multiple of four, or '=' other than one or two at the end.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace fw
