#pragma once
// The daily-reward button: opens the daily-reward calendar.

#include "platform/core/component.h"
#include "platform/core/handle.h"

class DailyRewardScript : public fw::Component {
  public:
    fw::ObjectRef DailyReward;  // The calendar's object.
    static inline fw::Ref<DailyRewardScript> DailyReward_ins;

    void onCreate() override;
    void OnDailyRewardButtonClicked();  // Activates DailyReward.
};
