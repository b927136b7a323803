/*
 * Runs a one-shot destination: enabling it shows the marker and arrows, and the first player
 * collider to enter completes it through the shared guidance functions.
 */
#include "gameplay/guidance/detect_trigger.h"

#include "gameplay/guidance/destination.h"
#include "platform/core/game_object.h"
#include "platform/core/physics_components.h"
#include "platform/core/register.h"

FW_REGISTER(DetectTrigger, "DetectTrigger") {
    r.field("HasDirection", &DetectTrigger::HasDirection);
    r.field("done", &DetectTrigger::done);
    r.field("Elemental", &DetectTrigger::Elemental);
    r.op("Check_Completed", &DetectTrigger::Check_Completed);
}

void DetectTrigger::onEnable() {
    guidance::showDestination(*this, HasDirection, Elemental);
}

void DetectTrigger::onTriggerEnter(fw::Collider& other) {
    if (done || !other.gameObject().compareTag(kPlayerTag)) return;
    // Set before the object is hidden, so another player collider entering afterwards is turned
    // away.
    done = true;
    guidance::completeDestination(*this, HasDirection, Elemental);
}

void DetectTrigger::Check_Completed() {
    done = true;
    gameObject().setActive(false);
}
