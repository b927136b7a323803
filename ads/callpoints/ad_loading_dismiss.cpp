/*
 * Starts a watch each time the overlay is enabled and hides it on the first of two conditions, a
 * new request or the time limit.
 */
#include "ads/callpoints/ad_loading_dismiss.h"

#include "ads/callpoints/ad_calling_helper.h"
#include "ads/callpoints/ad_load_warning.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

FW_REGISTER(AdLoadingDismiss, "AdLoadingDismiss") {
    r.field("longestShowSeconds", &AdLoadingDismiss::longestShowSeconds);
    r.field("hideWhenAsked", &AdLoadingDismiss::hideWhenAsked);
}

void AdLoadingDismiss::onEnable() {
    // A routine ends with the object's deactivation, so every appearance watches afresh.
    startRoutine(WatchOverlay(), "WatchOverlay");
}

fw::Routine AdLoadingDismiss::WatchOverlay() {
    // The counter runs for the whole process, so only a change from this baseline matters: with 4
    // here, 5 ends the wait.
    const std::uint64_t askedBefore = AdCallingHelper::AskedCount;
    const double shownAt = world().time().unscaledTime;
    co_await fw::wait::until([this, askedBefore, shownAt] {
        if (hideWhenAsked && AdCallingHelper::AskedCount != askedBefore) return true;
        // The small tolerance absorbs rounding in the subtraction, so 2.9999999999 already counts
        // as 3 seconds.
        return world().time().unscaledTime - shownAt >= longestShowSeconds - 1e-9;
    });
    // Without an AdLoadWarning on this object, the object is deactivated directly, which is also
    // what LoadIT does.
    if (AdLoadWarning* overlay = getComponent<AdLoadWarning>())
        overlay->LoadIT();
    else
        gameObject().setActive(false);
}
