// fieldwork: the game. Until the window lands every run is headless: with --script it runs a
// scenario (see docs/scenarios.md), otherwise it loads the first scene and shows the game's
// progress through its log. By default it plays the bundled sample content against an embedded
// content server; --offline plays it without a network.

#include <iostream>
#include <string_view>
#include <vector>

#include "apps/fieldwork/harness/options.h"
#include "apps/fieldwork/harness/runner.h"
#include "apps/fieldwork/online_content.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    auto options = fw::harness::parseOptions(args, error);
    if (!options) {
        std::cerr << "fieldwork: " << error << "\n" << fw::harness::usage();
        return 2;
    }
    if (options->help) {
        std::cout << fw::harness::usage();
        return 0;
    }
    if (!options->headless)
        std::cerr << "fieldwork: no window implementation yet; running headless\n";
    auto content = fw::app::prepareContent(*options, std::cerr);
    return fw::harness::runHeadless(*options, std::cout, std::cerr);
}
