#pragma once
// The game's picture: the window (without --headless) and screenshots (--screenshot TIME
// FILE), of headless and windowed runs alike. Their options are taken out of the command line
// before the runner's own are parsed.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/fieldwork/harness/options.h"

namespace fw::app {

struct WindowOptions {
    std::vector<std::pair<double, std::string>> screenshots;  // Real seconds, PNG path.
    int width = 1280;  // Window and screenshot size (the device's screen).
    int height = 720;
    bool sound = true;
    std::string soundLog;  // --sound-log FILE: the mixer's log of the sounds it was asked for.
    bool overlay = false;  // --overlay: the debug overlay from the start, in screenshots too.
};

// Removes the window's options from `args`; nullopt with `error` for a bad one.
std::optional<WindowOptions> extractWindowOptions(std::vector<std::string_view>& args,
                                                  std::string& error);
std::string windowUsage();  // The window's lines of the option summary.

// Plays in a window at 60 frames per second on the real clock: build index 0 until the window
// closes, or the script. Without a display it says so and runs headless.
int runWindowed(const harness::RunOptions& options, const WindowOptions& window, std::ostream& out,
                std::ostream& err);

// A headless run that writes the asked screenshots; exit 2 when one cannot be written.
int runWithScreenshots(const harness::RunOptions& options, const WindowOptions& window,
                       std::ostream& out, std::ostream& err);

}  // namespace fw::app
