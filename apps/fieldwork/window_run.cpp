/*
 * Takes the window's options out of the command line and runs the game with them, in a window or
 * headless with screenshots. Both ways go through harness::runHeadless and differ in their hooks:
 * afterDraw sets the device's size once and feeds the screenshot schedule, and the windowed run
 * adds a real clock, a play loop and the window's own step after each draw. The hooks refer to
 * locals of the run functions, which must stay alive until that call returns.
 */
#include "apps/fieldwork/window_run.h"

#include <charconv>
#include <csignal>
#include <ostream>

#include "apps/fieldwork/harness/interruption.h"
#include "apps/fieldwork/harness/runner.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/window/debug_overlay.h"
#include "platform/window/game_window.h"
#include "platform/window/screenshot_schedule.h"
#include "platform/window/stop_signals.h"

namespace fw::app {

namespace {

// The whole text must be a number: "1.5" gives 1.5, while "1.5s" stops at the s and is refused, as
// are empty text and negative times.
std::optional<double> parseSeconds(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

// "1280x720" splits at the first x into 1280 and 720, and each side must be used up by its number.
// w and h may already be changed when this returns false, so the caller must not use them then.
bool parseSize(std::string_view s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string_view::npos) return false;
    auto a = std::from_chars(s.data(), s.data() + x, w);
    auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    return a.ec == std::errc() && a.ptr == s.data() + x && b.ec == std::errc() &&
           b.ptr == s.data() + s.size() && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

// The device's screen is the picture's size; set once the world exists.
void applySize(World& world, const WindowOptions& window, bool& applied) {
    // The hooks call this after each draw, but only the first call acts, so a size the device is
    // given later is not overwritten.
    if (applied) return;
    world.device().setScreenSize(window.width, window.height);
    applied = true;
}

}  // namespace

// Words it does not know pass on in their order for the runner's parser. args is replaced only at
// the end, so an error leaves it whole. A repeated --screenshot adds a picture; a repeated --size
// or --sound-log keeps the last.
std::optional<WindowOptions> extractWindowOptions(std::vector<std::string_view>& args,
                                                  std::string& error) {
    WindowOptions w;
    std::vector<std::string_view> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == "--screenshot") {
            // An option where the file name belongs means the file name was left out.
            if (i + 2 >= args.size() || args[i + 2].empty() || args[i + 2].starts_with("--")) {
                error = "--screenshot takes a time in seconds and a file";
                return std::nullopt;
            }
            auto t = parseSeconds(args[i + 1]);
            if (!t) {
                error = "--screenshot: '" + std::string(args[i + 1]) + "' is not a time in seconds";
                return std::nullopt;
            }
            w.screenshots.emplace_back(*t, std::string(args[i + 2]));
            // Skips the time and the file; the loop's own step then passes the last of them, so
            // from index 0 it goes on at 3.
            i += 2;
        } else if (a == "--size") {
            if (i + 1 >= args.size() || !parseSize(args[i + 1], w.width, w.height)) {
                error = "--size takes WIDTHxHEIGHT, each from 64 to 8192";
                return std::nullopt;
            }
            ++i;
        } else if (a == "--mute") {
            w.sound = false;
        } else if (a == "--overlay") {
            w.overlay = true;
        } else if (a == "--sound-log") {
            if (i + 1 >= args.size()) {
                error = "--sound-log takes a file";
                return std::nullopt;
            }
            w.soundLog = std::string(args[++i]);
        } else {
            rest.push_back(a);
        }
    }
    args = std::move(rest);
    return w;
}

std::string windowUsage() {
    return "  --screenshot TIME FILE   write a PNG of the screen at TIME s of the run\n"
           "                       (repeatable; the run must last until TIME)\n"
           "  --size WxH           window and screenshot size (default 1280x720)\n"
           "  --mute               no sound in the window\n"
           "  --overlay            the debug overlay (F3) from the start, screenshots too\n"
           "  --sound-log FILE     log each sound the window plays, at its output position\n";
}

int runWithScreenshots(const harness::RunOptions& options, const WindowOptions& window,
                       std::ostream& out, std::ostream& err) {
    window::ScreenshotSchedule shots;
    for (const auto& [t, path] : window.screenshots) shots.add(t, path);
    if (window.overlay) shots.overlay = window::worldOverlayLines;
    bool sized = false;
    harness::RunHooks hooks;
    hooks.afterDraw = [&](World& world) {
        // The overlay lists the slowest recent frames: measure them from the first frame on.
        if (window.overlay) world.frameProfile().start(std::make_unique<MonotonicWorkClock>());
        // The size goes in before the schedule gets the world, so a shot due at the very first
        // draw finds the device already set.
        applySize(world, window, sized);
        shots.afterDraw(world);
    };
    int status = harness::runHeadless(options, out, err, hooks);
    for (const std::string& e : shots.errors()) err << "fieldwork: --screenshot " << e << "\n";
    // With three asked and one taken, 2 are reported. Status 2 replaces only a 0, so a run that
    // failed for its own reason keeps its code.
    if (shots.taken() < window.screenshots.size()) {
        err << "fieldwork: the run ended before " << window.screenshots.size() - shots.taken()
            << " of the screenshots\n";
        if (status == 0) status = 2;
    }
    return status;
}

int runWindowed(const harness::RunOptions& options, const WindowOptions& window, std::ostream& out,
                std::ostream& err) {
    window::WindowSettings settings;
    settings.width = window.width;
    settings.height = window.height;
    settings.sound = window.sound;
    settings.soundLog = window.soundLog;
    settings.overlay = window.overlay;
    settings.contentDir = options.contentDir.empty() ? FW_CONTENT_DIR : options.contentDir;
    std::string error;
    window::catchStopSignals();
    auto gameWindow = window::GameWindow::open(settings, error);
    if (!gameWindow) {
        err << "fieldwork: cannot open a window (" << error << "); running headless\n";
        return window.screenshots.empty() ? harness::runHeadless(options, out, err)
                                          : runWithScreenshots(options, window, out, err);
    }
    window::ScreenshotSchedule shots;
    for (const auto& [t, path] : window.screenshots) shots.add(t, path);
    if (window.overlay) shots.overlay = window::worldOverlayLines;
    // A signal or the closed window ends a scripted run between two frames, the way a person's
    // close ends a played one: the script stops, the world goes down cleanly.
    harness::setInterruption([&]() -> harness::Interruption {
        // The code is 128 plus the signal number: SIGINT, 2, gives 130. Closing the window gives
        // the same 130, so a script cut short does not end with 0. An empty result lets the run go
        // on.
        if (int s = window::stopSignal()) return {128 + s, window::stopSignalName(s)};
        if (gameWindow->closed()) return {128 + SIGINT, "the window closing"};
        return {};
    });
    harness::RunHooks hooks;
    hooks.clock = [] { return std::make_unique<RealClock>(); };
    bool sized = false;
    hooks.afterDraw = [&](World& world) {
        applySize(world, window, sized);
        shots.afterDraw(world);
        gameWindow->afterDraw(world);
    };
    hooks.play = [&](World& world) {
        if (world.buildList().empty()) {
            err << "fieldwork: no scenes to run: " << world.contentDir()
                << "/build.json is missing or empty\n";
            return 2;
        }
        // front() needs the check above: it has no meaning on an empty list.
        world.loadScene(std::to_string(world.buildList().front().index));
        // The game's own quit ends the run as closing the window does.
        while (!gameWindow->closed() && window::stopSignal() == 0 &&
               !world.device().quitRequested())
            world.frame();
        // The loop tests its conditions between frames, so a frame once begun is finished. The
        // signal is asked for again here to tell it from a close or a quit: SIGTERM, 15, returns
        // 143, the other two 0, and a signal wins when both hold.
        if (int sig = window::stopSignal()) {
            err << "fieldwork: stopped by " << window::stopSignalName(sig) << "\n";
            return 128 + sig;
        }
        return 0;
    };
    int status = harness::runHeadless(options, out, err, hooks);
    // The callback refers to gameWindow, a local of this function, so it must be taken off before
    // the return.
    harness::setInterruption({});
    // Screenshot errors are only printed here; the exit status stays the run's own.
    for (const std::string& e : shots.errors()) err << "fieldwork: --screenshot " << e << "\n";
    return status;
}

}  // namespace fw::app
