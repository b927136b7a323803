#pragma once
// The ad kit's own small services: the connectivity test and its debug log.

#include <string_view>

class UtilsKzvSdk {
  public:
    static inline bool isDebugOn = false;  // Set by setConfig; the game leaves it off.

    // True when the device reports a carrier or local-area network; says nothing about servers.
    static bool isInternetConnected();
    // Writes the message to the console log while isDebugOn, with the pass phrase masked.
    static void Log(std::string_view message);
};
