#pragma once
// The daily-rewards calendar: a panel of seven days, each with a reward (a unit and an amount).
// The player claims one day per calendar day, in order: day 1 on the first claim, then the next
// day on each later calendar day. A calendar day without a claim breaks the run, and the next
// claim is day 1 again; after day 7 the run starts over at day 1. Days follow the device's wall
// calendar (`Device::calendarNow`) in local time.
//
// Stored state, in the world's preferences under `keyPrefix`: "<prefix>.day<N>" (1 once day N
// of the current run is claimed) and "<prefix>.lastClaim" (the local calendar day of the last
// claim, days since 1970-01-01; absent before the first).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/ui/listeners.h"
#include "platform/core/value.h"

namespace fw {

class Text;
template <class R>
class RecordBuilder;

struct DailyReward {
    std::string unit;  // What is given, e.g. "coins".
    int reward = 0;    // How much of it.

    static void describe(RecordBuilder<DailyReward>& b);
};

class DailyRewards : public Component {
  public:
    static constexpr int kDays = 7;

    enum class DayState { Claimed, Claimable, Waiting };

    std::vector<DailyReward> rewards = defaultRewards();  // Day N is entry N − 1.
    std::string keyPrefix = "DailyRewards";
    std::vector<Ref<Text>> dayTexts;        // Per day: "<reward> <unit>".
    std::vector<ObjectRef> claimedMarkers;  // Per day: active once the day is claimed.
    ObjectRef claimButton;                  // Active while a day can be claimed.
    Ref<Text> timerText;      // timerPrefix + "hh:mm:ss" until the next claim, else empty.
    std::string timerPrefix;  // Says what the countdown counts to, e.g. "Next reward in ".

    static inline Ref<DailyRewards> instance;   // The calendar that was created last.
    static inline Listeners<int> onClaimPrize;  // Raised with the claimed day (1 to 7).

    static std::vector<DailyReward> defaultRewards();  // 10, 20, 30, 50, 75, 100, 200 coins.

    void onCreate() override;
    void onDestroy() override;
    void onUpdate() override;

    // The reward of `day` (1 to 7); an empty record ("" and 0) for any other day or a day the
    // table lacks.
    DailyReward GetReward(int day) const;
    // The day a claim now would give (1 to 7), or 0 when today's day is already claimed.
    int ClaimableDay() const;
    DayState StateOf(int day) const;  // Of the current run, as the panel shows it.
    // Claims ClaimableDay: stores it, then raises onClaimPrize with it. False (nothing stored,
    // nothing raised) when today is already claimed.
    bool ClaimPrize();
    // Seconds until the next claim becomes possible: 0 when one is possible now, else until the
    // next local midnight.
    std::int64_t SecondsUntilNextClaim() const;
    void Reset();  // Forgets every claim (a new run from day 1, claimable now).

    // The local calendar day of `now` (days since 1970-01-01 in local time).
    static std::int64_t LocalDay(std::int64_t unixMilliseconds, int utcOffsetMinutes);

  private:
    std::string dayKey(int day) const;
    std::string lastClaimKey() const;
    std::int64_t today() const;
    int lastClaimedDay() const;  // Highest claimed day of the stored run, 0 when none.
};

}  // namespace fw
