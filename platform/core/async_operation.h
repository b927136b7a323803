#pragma once
// Progress of an asynchronous scene load or unload, shared by the requester and the engine.

#include <algorithm>
#include <string>

namespace fw {

struct AsyncOperation {
    float progress = 0;                // 0.9 while activation is held back; 1 when done.
    bool isDone = false;               // The scene change took effect (or failed).
    bool allowSceneActivation = true;  // False holds a finished load back before activation.
    std::string error;                 // Why it failed; empty on success.

    // How much of the load is ready, 0 to 1: 1 once built (held or not) and when done. A
    // loading bar shows at most this much.
    float readyShare() const { return isDone ? 1.f : std::min(1.f, progress / 0.9f); }
};

}  // namespace fw
