#pragma once
// The headless run: builds the world from the options, then runs the script, or loads build
// index 0 and runs for the asked time. Returns the process exit status.

#include <functional>
#include <iosfwd>
#include <memory>

#include "apps/fieldwork/harness/options.h"
#include "platform/core/time.h"

namespace fw {
class World;
}

namespace fw::harness {

// What a window or a screenshot taker adds to a run. Empty members keep the headless behaviour.
struct RunHooks {
    std::function<std::unique_ptr<Clock>()> clock;  // Replaces the stepped clock.
    std::function<void(World&)> afterDraw;          // Each frame, after the frame's drawing step.
    // Plays the game instead of the timed run of build index 0 (a script still runs as such).
    std::function<int(World&)> play;
};

// `out` receives the echoed log, `err` the runner's own messages.
int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err,
                const RunHooks& hooks = {});

}  // namespace fw::harness
