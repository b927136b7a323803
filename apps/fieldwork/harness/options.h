#pragma once
// The command line of the fieldwork executable.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/device/device.h"

namespace fw::harness {

struct RunOptions {
    bool headless = false;
    std::string contentDir;    // Empty: the repository's content folder.
    std::string streamingDir;  // Empty: the world's default.
    std::string serveDir;      // A content-server tree to serve on 127.0.0.1; empty: none.
    std::string netCheckUrl;   // Address of the game's connectivity check; empty: its default.
    bool offline = false;      // The device reports no network.
    std::string dataDir;       // Empty: a fresh temporary folder with a script, else the default.
    double step = 1.0 / 60.0;  // Seconds of the stepped clock per frame.
    Platform platform = Platform::Android;
    std::string script;
    std::string dumpState;
    std::string adTrace;                  // The mediation trace as JSON lines; empty: not written.
    std::string frameReport;              // Each frame's work as JSON lines; empty: not written.
    std::optional<std::uint64_t> frames;  // Run length without a script.
    std::optional<double> seconds;
    bool autoplay = false;     // Play the GamePlay levels with the autopilot.
    std::optional<int> level;  // With autoplay: only this level index; otherwise all ten.
    bool layoutCheck = false;  // Check every scene's layout at the phone sizes instead.
    std::string layoutAllow;   // Scenes allowed to fail the layout check, one a line.
    bool quiet = false;
    bool keepData = false;
    bool help = false;
};

inline constexpr double kDefaultRunSeconds = 30;

// Parses the arguments after the program name; nullopt with `error` for bad options.
std::optional<RunOptions> parseOptions(std::span<const std::string_view> args, std::string& error);

std::string usage();  // The option summary printed for --help and bad options.

}  // namespace fw::harness
