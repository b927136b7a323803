#pragma once
// The gift timer: one per process (a second copy removes itself), surviving scene changes. It
// keeps the next gift time in "SGLIB_NEXT_DAILY_REWARD_TIME" (see gift_time.h) and reads the
// device's wall calendar for "now". Only scene bindings use it.

#include <cstdint>
#include <random>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class DailyRewardController : public fw::Component {
  public:
    static constexpr const char* kNextTimeKey = "SGLIB_NEXT_DAILY_REWARD_TIME";

    int rewardIntervalHours = 6;
    int rewardIntervalMinutes = 0;
    int rewardIntervalSeconds = 0;
    int minRewardValue = 20;
    int maxRewardValue = 50;
    bool disable = false;
    static inline fw::Ref<DailyRewardController> Instance;

    void onCreate() override;

    // The stored next gift time (unix milliseconds, UTC), or now when none is stored.
    std::int64_t NextRewardTime() const;
    double TimeUntilReward() const;  // Seconds from now to NextRewardTime.
    bool CanRewardNow() const;       // TimeUntilReward ≤ 0.
    int GetRandomReward();           // Uniform in minRewardValue..maxRewardValue.
    void ResetNextRewardTime();      // Now + the interval, stored.
    // Stores `unixMilliseconds` as local time in the 64-bit form and writes the preferences.
    void StoreNextRewardTime(std::int64_t unixMilliseconds);

  private:
    std::int64_t now() const;
    std::minstd_rand random_{20261223};
};
