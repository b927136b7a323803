#pragma once
// The state of a run as JSON, for --dump-state and the dump command: loaded scenes and the active
// one, both clocks, the time scale, the frame count, preferences, analytics events, log lines
// with levels, class-wide fields, and the objects of the loaded scenes with their components'
// registered fields as display text.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace fw {
class World;
}

namespace fw::harness {

inline constexpr std::size_t kMaxDumpedObjects = 5000;

// Objects beyond `maxObjects` are counted in "objectsSkipped", not listed.
nlohmann::ordered_json stateJson(World& world, std::size_t maxObjects = kMaxDumpedObjects);

// Writes stateJson to `path`; false with `error` when the file cannot be written.
bool writeState(World& world, const std::string& path, std::string& error);

}  // namespace fw::harness
