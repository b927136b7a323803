#pragma once
// Screen and level events, sent to Firebase Analytics as single event names that carry their
// parameters inside the name (no event parameters). `level` and `eventName` have every space
// replaced by "_"; `levelNo` and `world` are used unchanged.

#include <cstdint>
#include <string>

class CustomAnalytics {
  public:
    static inline std::int32_t ConsentValue = -1;  // Cache of the stored "ConsentValue".

    // "level_started_" + level' + "_" + levelNo.
    static void logLevelStarted(const std::string& level, const std::string& levelNo);
    static void logLevelStarted(const std::string& world, const std::string& level,
                                const std::string& levelNo);
    // "level_failed_" + level' + "_" + levelNo.
    static void logLevelFailed(const std::string& level, const std::string& levelNo);
    static void logLevelFailed(const std::string& world, const std::string& level,
                               const std::string& levelNo);
    // "level_completed_" + level' + "_" + levelNo.
    static void logLevelCompleted(const std::string& level, const std::string& levelNo);
    static void logLevelCompleted(const std::string& world, const std::string& level,
                                  const std::string& levelNo);
    static void logDesignEvent(const std::string& eventName);  // eventName'.
    // The stored int "ConsentValue" (0 when absent), read again while the cache is below 2.
    static std::int32_t getConsentValue();
};

// The stored int "CurrentLevel" (0 when absent) as decimal digits: the `levelNo` of the
// gameplay and level-selection events.
std::string storedCurrentLevel();
