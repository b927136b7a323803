#pragma once
// What the analytics kits need from their surroundings. The engine fills one per world (see
// analytics.h); tests fill it by hand. The kits themselves know nothing of the engine.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fw {
class AnalyticsLog;
class Log;
}  // namespace fw

namespace fw::analytics {

// Event parameters in the order the caller gave them.
using Params = std::vector<std::pair<std::string, std::string>>;

struct Host {
    AnalyticsLog* events = nullptr;       // Every event is recorded here; null: nowhere.
    Log* log = nullptr;                   // The kits' warnings; null: silent.
    std::string eventFile;                // One JSON line appended per event; empty: no file.
    std::function<double()> gameTime;     // Stamped on each JSON line; unset: 0.
    std::function<std::int64_t()> frame;  // The frame code runs in; unset: always 0.
};

}  // namespace fw::analytics
