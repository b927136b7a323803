// fieldwork: the game. Until the window lands every run is headless: with --script it runs a
// scenario (see docs/scenarios.md), otherwise it loads the first scene and shows the game's
// progress through its log.

#include <iostream>
#include <string_view>
#include <vector>

#include "apps/fieldwork/harness/options.h"
#include "apps/fieldwork/harness/runner.h"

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
    return fw::harness::runHeadless(*options, std::cout, std::cerr);
}
