/*
 * Runs a destination that only a listed tag on the right machine can complete. Enabling shows it,
 * accepts() filters each entering collider, and completion goes through the shared guidance
 * functions. Hiding it by any route also passes through onDisable, which takes care of the arrows.
 */
#include "gameplay/guidance/detect_trigger_tag.h"

#include <algorithm>

#include "gameplay/guidance/destination.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/machinery/farming_machinery.h"
#include "platform/core/game_object.h"
#include "platform/core/physics_components.h"
#include "platform/core/register.h"

FW_REGISTER(DetectTriggerTag, "DetectTriggerTag") {
    r.field("tagtoDetect", &DetectTriggerTag::tagtoDetect);
    r.field("machineType", &DetectTriggerTag::machineType);
    r.field("HasDirection", &DetectTriggerTag::HasDirection);
    r.field("done", &DetectTriggerTag::done);
    r.field("Elemental", &DetectTriggerTag::Elemental);
    r.op("Check_Completed", &DetectTriggerTag::Check_Completed);
}

void DetectTriggerTag::onEnable() {
    guidance::showDestination(*this, HasDirection, Elemental);
}

void DetectTriggerTag::onDisable() {
    if (!HasDirection) return;
    // At removal or scene unload the arrows may be going too; only a hidden destination that
    // stays in play switches them off.
    if (gameObject().removing()) return;
    Level_Manager* manager = Level_Manager::instance().get();
    if (manager && !manager->gameObject().removing()) manager->DisableDirectionalArrow();
}

bool DetectTriggerTag::accepts(fw::Collider& other) const {
    const fw::GameObject& entering = other.gameObject();
    // The tag is read from the collider's own object, not from its body's. An empty tagtoDetect
    // accepts nothing.
    if (std::find(tagtoDetect.begin(), tagtoDetect.end(), entering.tag()) == tagtoDetect.end())
        return false;
    const auto* machine = entering.getComponent<FarmingMachinery>();
    // The machine may sit on the collider's object or on the body above it; the nearer one wins.
    if (!machine) machine = guidance::movingObject(other).getComponent<FarmingMachinery>();
    // The type is compared at the moment of entry, so a machine that changes type while inside
    // must leave and enter again.
    return machine && machine->_machineType == machineType;
}

void DetectTriggerTag::onTriggerEnter(fw::Collider& other) {
    if (done || !accepts(other)) return;
    done = true;
    guidance::completeDestination(*this, HasDirection, Elemental);
}

void DetectTriggerTag::Check_Completed() {
    done = true;
    // Hiding the object runs onDisable, so with HasDirection the arrows go off here too.
    gameObject().setActive(false);
}
