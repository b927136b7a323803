#pragma once
// The head of one HTTP/1.x request, as the content server reads it off a connection.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kzv {

struct RequestHead {
    std::string method;
    std::string path;       // Percent-decoded, without the query.
    bool keepAlive = true;  // HTTP/1.1 unless "Connection: close"; HTTP/1.0 only when asked.
    bool hasBody = false;   // A length above 0 or a transfer coding: not read, so the
                            // connection must close after the answer.
};

// The outcome of looking at the bytes received so far.
struct HeadParse {
    enum class State { Incomplete, Complete, Bad };
    State state = State::Incomplete;
    std::size_t length = 0;  // Bytes of the head, its blank line included, when Complete.
    RequestHead head;
    int status = 0;  // The error status to answer when Bad (400, 431 or 505).
};

inline constexpr std::size_t kMaxHeadBytes = 16 * 1024;

// Parses the request head at the start of `received`; a head longer than kMaxHeadBytes is Bad
// with 431, even before its end arrived.
HeadParse parseRequestHead(std::string_view received);

// Decodes %XX escapes; empty when an escape is malformed.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace kzv
