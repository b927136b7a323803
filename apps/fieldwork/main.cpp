// fieldwork: the game. It plays in a window (docs/window.md); with --headless it runs without
// one: with --script a scenario (see docs/scenarios.md), otherwise the first scene for a while,
// showing the game's progress through its log, and --screenshot writes pictures of the screen.
// By default it plays the bundled sample content against an embedded content server; --offline
// plays it without a network.

#include <iostream>
#include <string_view>
#include <vector>

#include "apps/fieldwork/harness/options.h"
#include "apps/fieldwork/harness/runner.h"
#include "apps/fieldwork/layout_check_run.h"
#include "apps/fieldwork/online_content.h"
#include "apps/fieldwork/window_run.h"
#include "gameplay/level/level_table.h"
#include "platform/core/class_state.h"
#include "platform/window/font_metrics.h"

int main(int argc, char** argv) {
    // Class-wide state as static initialisation left it, before anything of a run changes it:
    // each run of the harness in this process starts from it.
    fw::snapshotClassState();
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    auto window = fw::app::extractWindowOptions(args, error);
    auto options = window ? fw::harness::parseOptions(args, error) : std::nullopt;
    if (!options) {
        std::cerr << "fieldwork: " << error << "\n"
                  << fw::harness::usage() << fw::app::windowUsage();
        return 2;
    }
    if (options->help) {
        std::cout << fw::harness::usage() << fw::app::windowUsage();
        return 0;
    }
    // A damaged level table stops the game here with its message, not later at a scene load.
    if (!LevelTable::load(options->contentDir.empty() ? FW_CONTENT_DIR : options->contentDir,
                          error)) {
        std::cerr << "fieldwork: " << error << "\n";
        return 2;
    }
    // Texts are fitted with the window's own font, headless too, so a check sees what is drawn.
    fw::window::installFontMetrics();
    // The layout check plays offline: it needs the shipped content, never the server's port.
    if (options->layoutCheck) options->offline = true;
    auto content = fw::app::prepareContent(*options, std::cerr);
    if (options->layoutCheck) return fw::app::runLayoutCheck(*options, std::cout, std::cerr);
    if (!options->headless) return fw::app::runWindowed(*options, *window, std::cout, std::cerr);
    if (!window->screenshots.empty())
        return fw::app::runWithScreenshots(*options, *window, std::cout, std::cerr);
    return fw::harness::runHeadless(*options, std::cout, std::cerr);
}
