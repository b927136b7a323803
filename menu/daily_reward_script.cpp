#include "menu/daily_reward_script.h"

#include "platform/core/register.h"

FW_REGISTER(DailyRewardScript, "DailyRewardScript") {
    r.field("DailyReward", &DailyRewardScript::DailyReward);
    r.op("OnDailyRewardButtonClicked", &DailyRewardScript::OnDailyRewardButtonClicked);
}

void DailyRewardScript::onCreate() {
    DailyReward_ins = this;
}

void DailyRewardScript::OnDailyRewardButtonClicked() {
    if (fw::GameObject* calendar = DailyReward.get()) calendar->setActive(true);
}

void DailyRewardScript::ResetClassState() {
    DailyReward_ins = {};
}
