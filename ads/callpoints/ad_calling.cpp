/*
 * Records an interstitial request and forwards it to the live helper, which handles the delay.
 */
#include "ads/callpoints/ad_calling.h"

#include "ads/analytics/paired_event.h"
#include "ads/callpoints/ad_calling_helper.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(AdCalling, "AdCalling") {
    r.staticOp("showAd", &AdCalling::showAd);
}

void AdCalling::showAd(AdsMainManagerController::AdType order) {
    // Recorded before the helper is looked up, so the request is counted even when nothing can
    // take it.
    LogPairedEvent(PairedEventNames::DirectAdCallingWithoutMopub);
    AdCallingHelper* helper = AdCallingHelper::AdCallingHelper_ins.get();
    if (!helper) {
        fw::World::current().log().error("Ads Not Initialized");
        return;
    }
    helper->ShowAd(order);
}
