#pragma once
// Loads a scene by name or build index a set time after it starts: the stand-in for screens
// that only move the flow on.

#include <string>

#include "platform/core/component.h"

class SceneHandOff : public fw::Component {
  public:
    std::string sceneName;  // Name or build index (digits).
    float delay = 0;        // Game-time seconds after the start; 0: in the first frame.

    void onStart() override;
    void LoadTarget();  // Loads sceneName asynchronously, replacing the loaded scenes.
};
