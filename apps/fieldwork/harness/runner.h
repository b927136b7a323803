#pragma once
// The headless run: builds the world from the options, then runs the script, or loads build
// index 0 and runs for the asked time. Returns the process exit status.

#include <iosfwd>

#include "apps/fieldwork/harness/options.h"

namespace fw::harness {

// `out` receives the echoed log, `err` the runner's own messages.
int runHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fw::harness
