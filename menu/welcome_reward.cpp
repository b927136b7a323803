/*
 * Opens at most one step of the welcome, rate and daily-reward chain at menu start, and the next
 * one when GetReward is called. Remote flags decide what is offered, and a stored 1 marks the
 * welcome and rate panels as already used.
 */
#include "menu/welcome_reward.h"

#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "startup/config/quorvane_ads.h"

using KzvAdSdk::QuorvaneAds;

FW_REGISTER(WelcomeReward, "WelcomeReward") {
    r.field("Welcome", &WelcomeReward::Welcome);
    r.field("Rate", &WelcomeReward::Rate);
    r.field("DailyRewardButton", &WelcomeReward::DailyRewardButton);
    r.field("DailyRewardPanel", &WelcomeReward::DailyRewardPanel);
    r.op("GetReward", &WelcomeReward::GetReward);
    r.op("ShowDailyReward", &WelcomeReward::ShowDailyReward);
    r.classState("Welcome_ins", &WelcomeReward::Welcome_ins);
}

void WelcomeReward::onStart() {
    Welcome_ins = this;
    fw::Preferences& prefs = world().prefs();
    // A welcome panel already marked falls through to the rate test, and that one to the daily
    // reward. The daily branch stores nothing, so it can open on every start that reaches it.
    if (QuorvaneAds::AD_WellcomeRewardFlag && prefs.getInt("WellcomeReward") == 0) {
        world().log().info(" AD_WellcomeRewardFlag true");
        prefs.setInt("WellcomeReward", 1);
        setActive(Welcome, true);
    } else if (QuorvaneAds::RatePanelMainD && prefs.getInt("RatePanal") == 0) {
        prefs.setInt("RatePanal", 1);
        setActive(Rate, true);
    } else if (QuorvaneAds::AD_DailyRewardFlag) {
        world().log().info("Daily bonus");
        ShowDailyReward();
    }
}

void WelcomeReward::GetReward(int) {
    fw::Preferences& prefs = world().prefs();
    // Shares the "RatePanal" key with onStart, so whichever method opens the rate panel first uses
    // up its single showing. The key's spelling must stay equal in both.
    if (QuorvaneAds::RatePanelMainD && prefs.getInt("RatePanal") == 0) {
        prefs.setInt("RatePanal", 1);
        setActive(Rate, true);
        world().log().info("RatePanelMainD true");
    } else if (QuorvaneAds::AD_DailyRewardFlag) {
        ShowDailyReward();
    }
}

void WelcomeReward::ShowDailyReward() {
    setActive(DailyRewardButton, true);
    setActive(DailyRewardPanel, true);
}
