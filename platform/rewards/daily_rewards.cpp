/*
 * Works out from two kinds of stored preference, per-day markers and the day number of the last
 * claim, which reward is due. ClaimableDay makes that decision, and ClaimPrize, StateOf and
 * SecondsUntilNextClaim all build on it. ClaimPrize writes the preferences and then raises the
 * event, while onUpdate reads the state again on each update and repaints the panel. Nothing about
 * the run is cached in the component, so a claim or Reset shows at the next update.
 */
#include "platform/rewards/daily_rewards.h"

#include <cstdio>

#include "platform/core/register.h"
#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/prefs/preferences.h"

namespace fw {

FW_REGISTER(DailyRewards, "DailyRewards") {
    r.field("rewards", &DailyRewards::rewards);
    r.field("keyPrefix", &DailyRewards::keyPrefix);
    r.field("dayTexts", &DailyRewards::dayTexts);
    r.field("claimedMarkers", &DailyRewards::claimedMarkers);
    r.field("claimButton", &DailyRewards::claimButton);
    r.field("timerText", &DailyRewards::timerText);
    r.field("timerPrefix", &DailyRewards::timerPrefix);
    r.op("ClaimPrize", &DailyRewards::ClaimPrize);
    r.op("Reset", &DailyRewards::Reset);
    r.op("ClaimableDay", &DailyRewards::ClaimableDay);
    r.staticField("instance", &DailyRewards::instance);
    r.classState("onClaimPrize", &DailyRewards::onClaimPrize);
}

void DailyReward::describe(RecordBuilder<DailyReward>& b) {
    b.field("unit", &DailyReward::unit);
    b.field("reward", &DailyReward::reward);
}

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Rounds down where plain division rounds toward zero, so times before 1970 land on the right day:
// −1 ms gives −1 / 86'400'000 = 0 with a remainder, corrected to day −1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::vector<DailyReward> DailyRewards::defaultRewards() {
    return {{"coins", 10}, {"coins", 20},  {"coins", 30}, {"coins", 50},
            {"coins", 75}, {"coins", 100}, {"coins", 200}};
}

// The offset is added before dividing, so the day changes at local midnight: 23:00 UTC on day 0
// with offset +120 is 90'000'000 ms, which is day 1.
std::int64_t DailyRewards::LocalDay(std::int64_t unixMilliseconds, int utcOffsetMinutes) {
    return floorDiv(unixMilliseconds + std::int64_t{utcOffsetMinutes} * 60'000, kMsPerDay);
}

void DailyRewards::onCreate() {
    instance = Ref<DailyRewards>(this);
}

void DailyRewards::onDestroy() {
    // If a calendar created later has taken over the static reference, destroying this one must
    // leave it alone.
    if (instance.get() == this) instance = {};
}

std::string DailyRewards::dayKey(int day) const {
    return keyPrefix + ".day" + std::to_string(day);
}
std::string DailyRewards::lastClaimKey() const {
    return keyPrefix + ".lastClaim";
}

std::int64_t DailyRewards::today() const {
    CalendarTime now = world().device().calendarNow();
    return LocalDay(now.unixMilliseconds, now.utcOffsetMinutes);
}

int DailyRewards::lastClaimedDay() const {
    // Scans from the top, so the first marker found is the highest and a gap below it does not
    // matter.
    for (int day = kDays; day >= 1; --day)
        if (world().prefs().getInt(dayKey(day)) == 1) return day;
    return 0;
}

DailyReward DailyRewards::GetReward(int day) const {
    if (day < 1 || day > kDays || static_cast<std::size_t>(day) > rewards.size()) return {};
    return rewards[static_cast<std::size_t>(day - 1)];
}

int DailyRewards::ClaimableDay() const {
    const Preferences& prefs = world().prefs();
    if (!prefs.hasKey(lastClaimKey())) return 1;
    std::int64_t last = prefs.getInt(lastClaimKey());
    std::int64_t now = today();
    if (now <= last) return 0;  // A calendar set back counts as the same day: no second claim.
    // With a last claim on day 100, day 101 continues the run, while day 102 has skipped one and
    // starts again at day 1.
    if (now > last + 1) return 1;
    int claimed = lastClaimedDay();
    return claimed >= kDays ? 1 : claimed + 1;
}

DailyRewards::DayState DailyRewards::StateOf(int day) const {
    int next = ClaimableDay();
    // When day 1 is next, the markers still stored belong to a finished or broken run and stay
    // until the next claim, so they are not consulted here.
    if (next == 1) return day == 1 ? DayState::Claimable : DayState::Waiting;
    if (world().prefs().getInt(dayKey(day)) == 1) return DayState::Claimed;
    return day == next ? DayState::Claimable : DayState::Waiting;
}

bool DailyRewards::ClaimPrize() {
    int day = ClaimableDay();
    if (day == 0) return false;
    Preferences& prefs = world().prefs();
    // Clears the previous run first. If markers 1 to 4 of a broken run stayed, lastClaimedDay
    // would return 4 and tomorrow would offer day 5 instead of day 2.
    if (day == 1)
        for (int d = 1; d <= kDays; ++d) prefs.deleteKey(dayKey(d));
    prefs.setInt(dayKey(day), 1);
    prefs.setInt(lastClaimKey(), static_cast<int>(today()));
    // Raised after both writes, so a listener that asks for the state already sees this day as
    // claimed.
    onClaimPrize.fire(day);
    return true;
}

std::int64_t DailyRewards::SecondsUntilNextClaim() const {
    if (ClaimableDay() != 0) return 0;
    CalendarTime now = world().device().calendarNow();
    std::int64_t local = now.unixMilliseconds + std::int64_t{now.utcOffsetMinutes} * 60'000;
    std::int64_t untilMidnight = (floorDiv(local, kMsPerDay) + 1) * kMsPerDay - local;
    // Rounds up to whole seconds, so the last millisecond still counts as 1 and the countdown does
    // not reach 0 before midnight.
    return (untilMidnight + 999) / 1000;
}

void DailyRewards::Reset() {
    Preferences& prefs = world().prefs();
    for (int d = 1; d <= kDays; ++d) prefs.deleteKey(dayKey(d));
    prefs.deleteKey(lastClaimKey());
}

void DailyRewards::onUpdate() {
    // The list may be shorter than the week or hold empty references; entries past day 7 are
    // ignored.
    for (std::size_t i = 0; i < dayTexts.size() && i < kDays; ++i) {
        if (Text* text = dayTexts[i].get()) {
            DailyReward r = GetReward(static_cast<int>(i) + 1);
            text->text = std::to_string(r.reward) + " " + r.unit;
        }
    }
    for (std::size_t i = 0; i < claimedMarkers.size() && i < kDays; ++i)
        if (GameObject* marker = claimedMarkers[i].get())
            marker->setActive(StateOf(static_cast<int>(i) + 1) == DayState::Claimed);
    bool claimable = ClaimableDay() != 0;
    if (GameObject* button = claimButton.get()) button->setActive(claimable);
    if (Text* timer = timerText.get()) {
        std::int64_t s = SecondsUntilNextClaim();
        if (claimable) {
            timer->text.clear();
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600),
                          static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
            timer->text = timerPrefix + buf;
        }
    }
}

}  // namespace fw
