/*
 * Decides whether a gift is due by comparing a stored instant with the device's clock, both as UTC
 * Unix milliseconds. ResetNextRewardTime computes the next instant and StoreNextRewardTime saves
 * it as GiftTime text, which NextRewardTime decodes again. Drawing a reward does not move the
 * stored time, so whoever grants one must also call ResetNextRewardTime.
 */
#include "menu/daily_reward_controller.h"

#include "menu/gift_time.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/prefs/preferences.h"

FW_REGISTER(DailyRewardController, "DailyRewardController") {
    r.field("rewardIntervalHours", &DailyRewardController::rewardIntervalHours);
    r.field("rewardIntervalMinutes", &DailyRewardController::rewardIntervalMinutes);
    r.field("rewardIntervalSeconds", &DailyRewardController::rewardIntervalSeconds);
    r.field("minRewardValue", &DailyRewardController::minRewardValue);
    r.field("maxRewardValue", &DailyRewardController::maxRewardValue);
    r.field("disable", &DailyRewardController::disable);
    r.op("TimeUntilReward", &DailyRewardController::TimeUntilReward);
    r.op("CanRewardNow", &DailyRewardController::CanRewardNow);
    r.op("GetRandomReward", &DailyRewardController::GetRandomReward);
    r.op("ResetNextRewardTime", &DailyRewardController::ResetNextRewardTime);
    r.op("StoreNextRewardTime", &DailyRewardController::StoreNextRewardTime);
    r.staticField("Instance", &DailyRewardController::Instance);
}

void DailyRewardController::onCreate() {
    // The newcomer gives way with its whole object and returns before touching Instance, so the
    // first controller stays registered.
    if (DailyRewardController* other = Instance.get(); other && other != this) {
        world().destroy(gameObject());
        return;
    }
    Instance = this;
    world().dontDestroyOnLoad(gameObject());
}

std::int64_t DailyRewardController::now() const {
    return world().device().calendarNow().unixMilliseconds;
}

std::int64_t DailyRewardController::NextRewardTime() const {
    std::string text = world().prefs().getString(kNextTimeKey);
    if (text.empty()) return now();
    auto binary = GiftTime::FromText(text);
    // Text that does not parse is treated like a missing entry, so a damaged value cannot block
    // the gift for good.
    if (!binary) return now();
    // The offset matters just for values of the unspecified kind; those written by
    // StoreNextRewardTime are local and decode without it.
    return GiftTime::DecodeUnixMilliseconds(*binary,
                                            world().device().calendarNow().utcOffsetMinutes);
}

double DailyRewardController::TimeUntilReward() const {
    // Dividing by 1000.0 keeps fractions: 1500 ms ahead gives 1.5. A time already past gives a
    // negative result.
    return static_cast<double>(NextRewardTime() - now()) / 1000.0;
}

bool DailyRewardController::CanRewardNow() const {
    return TimeUntilReward() <= 0;
}

int DailyRewardController::GetRandomReward() {
    // The distribution requires min ≤ max, so reversed bounds yield the minimum. Both bounds can
    // be drawn.
    if (maxRewardValue < minRewardValue) return minRewardValue;
    return std::uniform_int_distribution<int>(minRewardValue, maxRewardValue)(random_);
}

void DailyRewardController::ResetNextRewardTime() {
    // Widening to 64 bits comes before multiplying: the default 6 hours make 21,600,000 ms, but
    // 600 hours make 2,160,000,000, too much for a 32-bit int.
    std::int64_t interval = (std::int64_t{rewardIntervalHours} * 3600 +
                             std::int64_t{rewardIntervalMinutes} * 60 + rewardIntervalSeconds) *
                            1000;
    StoreNextRewardTime(now() + interval);
}

void DailyRewardController::StoreNextRewardTime(std::int64_t unixMilliseconds) {
    std::int64_t binary = GiftTime::Encode(unixMilliseconds, GiftTime::Kind::Local);
    world().prefs().setString(kNextTimeKey, GiftTime::ToText(binary));
    world().prefs().save();
}
