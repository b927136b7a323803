#pragma once
// The static step between the overlay and the delayed call: records the request and passes it
// to the live AdCallingHelper.

#include "ads/callpoints/ad_type_names.h"

class AdCalling {
  public:
    // Paired event "Direct Ad Calling Without Mopub", then ShowAd of AdCallingHelper_ins;
    // "Ads Not Initialized" (error) when there is no live helper.
    static void showAd(AdsMainManagerController::AdType order);
};
