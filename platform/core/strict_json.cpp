#include "platform/core/strict_json.h"

#include <set>
#include <vector>

namespace fw {

nlohmann::ordered_json parseStrictJson(const std::string& text) {
    using Json = nlohmann::ordered_json;
    // The keys seen so far in each object being read, innermost last.
    std::vector<std::set<std::string, std::less<>>> open;
    Json::parser_callback_t check = [&open](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                open.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                if (!open.empty()) open.pop_back();
                break;
            case Json::parse_event_t::key: {
                const auto& key = parsed.get_ref<const std::string&>();
                if (!open.empty() && !open.back().insert(key).second)
                    throw DuplicateJsonKey("duplicate key '" + key + "'");
                break;
            }
            default:
                break;
        }
        return true;
    };
    return Json::parse(text, check);
}

}  // namespace fw
