/*
 * Shows the calendar object when the button's operation runs and publishes the most recently
 * created instance in DailyReward_ins.
 */
#include "menu/daily_reward_script.h"

#include "platform/core/register.h"

FW_REGISTER(DailyRewardScript, "DailyRewardScript") {
    r.field("DailyReward", &DailyRewardScript::DailyReward);
    r.op("OnDailyRewardButtonClicked", &DailyRewardScript::OnDailyRewardButtonClicked);
    r.classState("DailyReward_ins", &DailyRewardScript::DailyReward_ins);
}

void DailyRewardScript::onCreate() {
    DailyReward_ins = this;
}

void DailyRewardScript::OnDailyRewardButtonClicked() {
    // With no calendar assigned, the click does nothing.
    if (fw::GameObject* calendar = DailyReward.get()) calendar->setActive(true);
}
