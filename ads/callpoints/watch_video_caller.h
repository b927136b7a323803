#pragma once
// A "watch a video" button: each reward earned through it adds 100 to its own running total,
// which it stores under "TotalEarning" (the total since this button was created, not added to
// an earlier stored value).

#include <cstdint>

#include "ads/mediation/ad_event.h"
#include "platform/core/component.h"

class WatchVideoCaller : public fw::Component {
  public:
    // Drops every earlier reward handler, subscribes this button's reward and asks the
    // controller for a rewarded video; "Ads Not Initialized" (error) without a controller.
    void showvideo();

    // The reward: rewardamount += 100, stored under "TotalEarning".
    void increasetext(const void* sender, const fw::AdEventArgs& e);

    std::int32_t earned() const { return rewardamount; }  // This button's running total.

  private:
    std::int32_t rewardamount = 0;
};
