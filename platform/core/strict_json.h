#pragma once
// JSON as the content files are read: a key given twice in one object is an error, where a plain
// parse would silently keep one of the two values.

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace fw {

struct DuplicateJsonKey : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses `text`; throws nlohmann's parse errors, or DuplicateJsonKey ("duplicate key 'K'").
nlohmann::ordered_json parseStrictJson(const std::string& text);
// The same, calling `read` now and then with the bytes of text read since its last call (the
// scene loader spreads a parse over frames with it); whatever `read` throws ends the parse.
nlohmann::ordered_json parseStrictJson(const std::string& text,
                                       const std::function<void(std::size_t)>& read);

}  // namespace fw
