/*
 * Closes a house-ad scene by timer or on request. Both routes end in Close, which tells the
 * crossbtn handlers first and unloads the scene afterwards.
 */
#include "ads/mediation/house_ad_placeholder_close.h"

#include <string>

#include "ads/mediation/ads_main_manager_controller.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

void HouseAdPlaceholderClose::onStart() {
    // Zero or a negative time starts no routine, leaving the scene up until Close is called.
    if (closeAfterRealSeconds > 0) startRoutine(CloseLater(), "CloseLater");
}

fw::Routine HouseAdPlaceholderClose::CloseLater() {
    co_await fw::wait::realSeconds(closeAfterRealSeconds);
    Close();
}

void HouseAdPlaceholderClose::Close() {
    if (closed_) return;
    // Set before the raise, so a handler that calls Close again, or the timer firing after a
    // manual close, does nothing.
    closed_ = true;
    // crossbtn is static, so its handlers are told even without a controller; on that path no
    // catch surrounds the raise.
    if (AdsMainManagerController* controller = AdsMainManagerController::live())
        controller->raise_fullinster_crossbtn_Event();
    else
        AdsMainManagerController::crossbtn.raise(nullptr);
    if (fw::Scene* scene = gameObject().scene()) world().unloadSceneAsync(scene->name());
}

FW_REGISTER(HouseAdPlaceholderClose, "HouseAdPlaceholderClose") {
    r.field("closeAfterRealSeconds", &HouseAdPlaceholderClose::closeAfterRealSeconds);
    r.op("Close", &HouseAdPlaceholderClose::Close);
    r.routine("CloseLater", &HouseAdPlaceholderClose::CloseLater);
}
