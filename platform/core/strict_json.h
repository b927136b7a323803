#pragma once
// JSON as the content files are read: a key given twice in one object is an error, where a plain
// parse would silently keep one of the two values.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace fw {

struct DuplicateJsonKey : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses `text`; throws nlohmann's parse errors, or DuplicateJsonKey ("duplicate key 'K'").
nlohmann::ordered_json parseStrictJson(const std::string& text);

}  // namespace fw
