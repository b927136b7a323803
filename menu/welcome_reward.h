#pragma once
// Decides at menu start which of the welcome, rate and daily-reward panels opens, as the remote
// configuration allows, and chains welcome → rate → daily reward. The welcome and rate panels
// open at most once per device.

#include "platform/core/component.h"
#include "platform/core/handle.h"

class WelcomeReward : public fw::Component {
  public:
    fw::ObjectRef Welcome;
    fw::ObjectRef Rate;
    fw::ObjectRef DailyRewardButton;
    fw::ObjectRef DailyRewardPanel;
    static inline fw::Ref<WelcomeReward> Welcome_ins;

    void onStart() override;

    // The welcome panel closed: the rate panel once, else the daily reward when offered.
    void GetReward(int ignored);
    void ShowDailyReward();  // Shows the daily-reward button and panel.
};
