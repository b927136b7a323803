/*
 * Drives the mount button's pulse from the trigger volumes the tractor passes and keeps two
 * machine flags. Enter and exit of a "connect" volume form a pair on the same button index. The
 * flags are separate from the pulse: strtMachine() sets them together, and an "offMachine" volume
 * may clear `machineStarts`.
 */
#include "gameplay/machinery/tigger_objects.h"

#include <cstddef>

#include "gameplay/guidance/detection_mine.h"
#include "gameplay/level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/physics_components.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

namespace {

// An index shared by `m_Buttons` and `Arrow_Pos`, so button and arrow stay matched;
// FarmingMachinery's constant of the same name is an input name.
constexpr std::size_t kMountButton = 1;

}  // namespace

void tigger_objects::onStart() {
    // The flags are registered fields, so values loaded from a scene are overwritten here.
    connects = false;
    machineStarts = false;
    checkMachine = false;
}

void tigger_objects::onTriggerEnter(fw::Collider& other) {
    const fw::GameObject& o = other.gameObject();
    if (o.compareTag("connect")) {
        world().log().info("enter " + o.tag());
        if (DetectionMine* mine = DetectionMine::m_instance.get())
            mine->StartBlinking(fw::refAt(mine->m_Buttons, kMountButton),
                                fw::refAt(mine->Arrow_Pos, kMountButton));
    } else if (o.compareTag("offMachine") && !checkMachine) {
        machineStarts = false;
    }
}

void tigger_objects::onTriggerExit(fw::Collider& other) {
    if (!other.gameObject().compareTag("connect")) return;
    world().log().info("exit");
    if (DetectionMine* mine = DetectionMine::m_instance.get())
        mine->StopBlinking(fw::refAt(mine->m_Buttons, kMountButton));
}

void tigger_objects::strtMachine() {
    // The first call makes both flags true and the second makes both false; while `checkMachine`
    // is true, an "offMachine" volume changes nothing.
    checkMachine = !checkMachine;
    machineStarts = checkMachine;
}

FW_REGISTER(tigger_objects, "tigger_objects") {
    r.field("checkLevel", &tigger_objects::checkLevel);
    r.field("connectButton", &tigger_objects::connectButton);
    r.field("startMachineButton", &tigger_objects::startMachineButton);
    r.field("particles", &tigger_objects::particles);
    r.field("connects", &tigger_objects::connects);
    r.field("machineStarts", &tigger_objects::machineStarts);
    r.field("checkMachine", &tigger_objects::checkMachine);
    r.op("strtMachine", &tigger_objects::strtMachine);
    r.op("connecting", &tigger_objects::connecting);
    r.op("checkAnimation", &tigger_objects::checkAnimation);
}
