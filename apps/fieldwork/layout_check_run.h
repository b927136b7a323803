#pragma once
// fieldwork --layout-check: every scene of the build list, each in a process and on a fresh data
// folder of its own, offline, at 1280x720, 1920x1080, 2400x1080 and 1024x768, laid out after a
// second of play and checked for what a person could not read or reach
// (platform/core/ui/layout_check.h). Scenes named in the allow-list file (one name a line, '#'
// starts a comment) may fail; the exit status is 0 when every other scene passes, 1 otherwise,
// 2 for a bad allow-list file.

#include <iosfwd>

#include "apps/fieldwork/harness/options.h"

namespace fw::app {

int runLayoutCheck(const harness::RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fw::app
