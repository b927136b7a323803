#pragma once
// Progress of an asynchronous scene load or unload, shared by the requester and the engine.

#include <string>

namespace fw {

struct AsyncOperation {
    float progress = 0;                // 0.9 while activation is held back; 1 when done.
    bool isDone = false;               // The scene change took effect (or failed).
    bool allowSceneActivation = true;  // False holds a finished load back before activation.
    std::string error;                 // Why it failed; empty on success.
};

}  // namespace fw
