/*
 * Writes each event to the host's file and to its in-memory log, skipping whichever the host
 * lacks.
 */
#include "platform/analytics/event_sink.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/base/analytics_log.h"
#include "platform/base/log.h"

namespace fw::analytics {

void EventSink::send(std::string_view service, std::string name, Params params) {
    // The file goes first because recording moves `name` and `params` away.
    if (!host_.eventFile.empty()) append(service, name, params);
    if (host_.events)
        host_.events->record({std::string(service), std::move(name), std::move(params)});
}

void EventSink::warn(std::string_view text) const {
    if (host_.log) host_.log->warning(text);
}

void EventSink::append(std::string_view service, const std::string& name, const Params& params) {
    nlohmann::ordered_json line;
    line["service"] = service;
    line["name"] = name;
    // Set up front so an event without parameters gets {} and not null.
    line["params"] = nlohmann::ordered_json::object();
    // A repeated key keeps its last value in the file.
    for (const auto& [key, value] : params) line["params"][key] = value;
    line["gameTime"] = host_.gameTime ? host_.gameTime() : 0.0;
    // Names come from callers unchecked; bytes that are not UTF-8 are replaced, never thrown.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

    std::ofstream out(host_.eventFile, std::ios::app | std::ios::binary);
    out << text << '\n';
    // Flushing brings a write error out before the stream is tested.
    out.flush();
    if (!out && !fileWarned_) {
        fileWarned_ = true;
        warn("Analytics: cannot write " + host_.eventFile);
    }
}

}  // namespace fw::analytics
