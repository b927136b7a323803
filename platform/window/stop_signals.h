#pragma once
// SIGINT and SIGTERM for the window's runs: SDL would turn them into a quit event that a run
// busy with a script never reads, so the window's runs catch them here instead and poll
// stopSignal() between frames.

namespace fw::window {

// Installs the handlers and keeps SDL from installing its own; call before opening a window.
void catchStopSignals();
// The signal that asked the run to stop (SIGINT or SIGTERM), or 0.
int stopSignal();
// The name of a stop signal: "SIGINT", "SIGTERM".
const char* stopSignalName(int signal);

}  // namespace fw::window
