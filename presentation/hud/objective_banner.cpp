/*
 * Plays a sound and starts a timed hide whenever its object is enabled; the routine switches the
 * object off, and the next enable starts the cycle again.
 */
#include "presentation/hud/objective_banner.h"

#include "platform/core/game_object.h"
#include "platform/core/register.h"

FW_REGISTER(ObjectiveBanner, "ObjectiveBanner") {
    r.field("timeDelay", &ObjectiveBanner::timeDelay);
    r.field("timerDisable", &ObjectiveBanner::timerDisable);
    r.field("audio", &ObjectiveBanner::audio);
    r.routine("HideAfterDelay", &ObjectiveBanner::HideAfterDelay);
}

void ObjectiveBanner::onEnable() {
    if (AudioManager* a = audio.get()) a->PlayButtonSound();
    // The flag is not read again, so clearing it later does not stop a running countdown.
    if (timerDisable) startRoutine(HideAfterDelay(), "HideAfterDelay");
}

fw::Routine ObjectiveBanner::HideAfterDelay() {
    co_await fw::wait::seconds(timeDelay);
    gameObject().setActive(false);
}
