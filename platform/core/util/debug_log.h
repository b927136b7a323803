#pragma once
// Writes authored lines to the engine log: from button bindings, delayed calls or on start.

#include <string>

#include "platform/core/component.h"

namespace fw {

class DebugLog : public Component {
  public:
    std::string startMessage;  // Logged as an info line on start when not empty.

    void onStart() override;
    void Log(std::string text);         // Appends an info line.
    void LogWarning(std::string text);  // Appends a warning line.
    void LogError(std::string text);    // Appends an error line.
};

}  // namespace fw
