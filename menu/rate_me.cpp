/*
 * Handles the rate panel's two answers, both of which pass through the same daily reward offer.
 */
#include "menu/rate_me.h"

#include "ads/analytics/paired_event.h"
#include "menu/welcome_reward.h"
#include "platform/core/register.h"
#include "startup/config/agame_utils.h"
#include "startup/config/quorvane_ads.h"

using KzvAdSdk::QuorvaneAds;

FW_REGISTER(RateMe, "RateMe") {
    r.op("RateNow", &RateMe::RateNow);
    r.op("RateLater", &RateMe::RateLater);
}

namespace {

// Needs both the flag and a live WelcomeReward; when either is missing the button carries on
// without an offer.
void offerDailyReward() {
    if (!QuorvaneAds::AD_DailyRewardFlag) return;
    if (WelcomeReward* welcome = WelcomeReward::Welcome_ins.get()) welcome->ShowDailyReward();
}

}  // namespace

void RateMe::RateNow() {
    LogPairedEvent(PairedEventNames::RateUsMainMenu);
    offerDailyReward();
    AGameUtils::rateUsLink();
}

void RateMe::RateLater() {
    offerDailyReward();
}
