#pragma once
// The command line of the fieldwork executable. Adding an option: a member of RunOptions and
// one row of the option table in options.cpp (name, argument, help, how it sets the member);
// --help is generated from that table. Options that exclude each other are rules beside it.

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
    std::optional<int> level;  // With autoplay: only this level index; otherwise all.
    bool layoutCheck = false;  // Check every scene's layout at the phone sizes instead.
    std::string layoutAllow;   // Scenes allowed to fail the layout check, one a line.
    bool quiet = false;
    bool keepData = false;
    bool help = false;
};

inline constexpr double kDefaultRunSeconds = 30;

// One option of the command line.
struct RunOption {
    std::string_view name;      // "--content".
    std::string_view alias;     // Another spelling ("-h"); empty when none.
    std::string_view argument;  // What it takes, as --help shows it ("DIR"); empty: a flag.
    std::string_view help;      // Its --help text, wrapped to kUsageWidth.
    // Sets the options from the argument (empty for a flag); false with `error` when it is bad.
    bool (*apply)(RunOptions& options, std::string_view name, const std::string& argument,
                  std::string& error);
};

std::span<const RunOption> runOptions();  // The table, in --help order.

// Parses the arguments after the program name; nullopt with `error` for bad options.
std::optional<RunOptions> parseOptions(std::span<const std::string_view> args, std::string& error);

inline constexpr std::size_t kUsageWidth = 79;  // Columns of the --help text.

std::string usage();  // The option summary printed for --help and bad options.

}  // namespace fw::harness
