/*
 * Listens to the calendar's claim event while enabled and books each claimed amount in the
 * preferences. The event carries just the day; the reward itself is fetched from the live
 * calendar.
 */
#include "menu/integration_daily_rewards.h"

#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "platform/rewards/daily_rewards.h"

FW_REGISTER(IntegrationDailyRewards, "IntegrationDailyRewards") {
    r.op("OnClaimPrize", &IntegrationDailyRewards::OnClaimPrize);
}

void IntegrationDailyRewards::onEnable() {
    // The listener holds a handle instead of this, so a call after the component is gone finds
    // nothing and is ignored.
    fw::Ref<IntegrationDailyRewards> self(this);
    subscription_ = fw::DailyRewards::onClaimPrize.add([self](int day) {
        if (IntegrationDailyRewards* live = self.get()) live->OnClaimPrize(day);
    });
}

void IntegrationDailyRewards::onDisable() {
    fw::DailyRewards::onClaimPrize.remove(subscription_);
    subscription_ = 0;
}

void IntegrationDailyRewards::OnClaimPrize(int day) {
    fw::DailyRewards* calendar = fw::DailyRewards::instance.get();
    // Without a live calendar a default reward is used.
    fw::DailyReward reward = calendar ? calendar->GetReward(day) : fw::DailyReward{};
    world().log().info(reward.unit);
    world().log().info(std::to_string(reward.reward));
    fw::Preferences& prefs = world().prefs();
    // The unit is logged but not stored, so amounts of different units add up in one total.
    prefs.setInt(kTotalKey, prefs.getInt(kTotalKey) + reward.reward);
    prefs.save();
}
