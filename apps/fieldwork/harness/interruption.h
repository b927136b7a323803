#pragma once
// A run's way to end early (a signal, the window closed): the runner installs a check that the
// harness's frame loops poll after every frame; a non-zero answer ends the run with that exit
// status through Interrupted, which the runner catches.

#include <functional>
#include <string>

namespace fw::harness {

struct Interrupted {
    int status;
    std::string why;  // "SIGTERM", "the window was closed".
};

struct Interruption {
    int status = 0;  // 0: go on.
    std::string why;
};

// Installs `check` for this process (empty: none).
void setInterruption(std::function<Interruption()> check);
// Throws Interrupted when the installed check asks to stop.
void pollInterruption();

}  // namespace fw::harness
