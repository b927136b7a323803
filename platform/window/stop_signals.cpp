/*
 * The handler only stores the signal number, leaving the run to poll it and shut down in ordinary
 * code.
 */
#include "platform/window/stop_signals.h"

#include <SDL.h>

#include <csignal>

namespace fw::window {

namespace {

// This type can be written from a signal handler without being seen half changed.
volatile std::sig_atomic_t received = 0;

extern "C" void onStopSignal(int signal) {
    received = signal;
}

}  // namespace

void catchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() {
    return received;
}

const char* stopSignalName(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

}  // namespace fw::window
