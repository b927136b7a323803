/*
 * Turns a "Mount" press near a world implement into a mount request to the tractor. The trigger
 * callbacks keep `inTrigger` and `enterTransfrom` in step, onUpdate() tests them with the button
 * and the tractor's state, and mount() carries out the exchange. Hiding the object ends the cycle,
 * as onDisable() clears both fields until a tractor enters again.
 */
#include "gameplay/machinery/farming_machinery_part.h"

#include <cstddef>

#include "gameplay/guidance/detection_mine.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/machinery/farming_machinery.h"
#include "platform/core/game_object.h"
#include "platform/core/physics_components.h"
#include "platform/core/register.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace {

fw::ObjectRef carrierOf(const fw::Collider& c) {
    if (const fw::Rigidbody* body = c.attachedRigidbody()) return body->gameObject().ref();
    return c.gameObject().ref();
}

}  // namespace

void FarmingMachineryPart::onUpdate() {
    if (!inTrigger || !enterTransfrom) return;
    if (!world().input().getButtonDown(FarmingMachinery::kMountButton)) return;
    // Both tests are needed because update order is open. With a plough mounted, `isMounted` is
    // still true if this part runs first; if the tractor runs first it has already dropped the
    // plough, and just the frame stamp shows that the press is spent.
    if (const auto* tractor = enterTransfrom->getComponent<FarmingMachinery>())
        if (tractor->isMounted || tractor->changedThisFrame()) return;
    mount();
}

void FarmingMachineryPart::mount() {
    if (Level_Manager* level = Level_Manager::instance().get()) level->FadeOut();
    fw::GameObject& tractor = *enterTransfrom;
    tractor.transform().setRotation(transform().rotation());
    tractor.sendMessage("SwitchMachines", fw::Codec<MachineType>::to(_machineryPart), true);
    // Comes after the message because hiding this object leads to onDisable(), which clears
    // `enterTransfrom`.
    gameObject().setActive(false);
    if (DetectionMine* mine = DetectionMine::m_instance.get()) {
        mine->StopBlinking(fw::refAt(mine->m_Buttons, 1));
        mine->StartBlinking(fw::refAt(mine->m_Buttons, 0), fw::refAt(mine->Arrow_Pos, 0));
    }
}

void FarmingMachineryPart::onDisable() {
    inTrigger = false;
    enterTransfrom = {};
}

void FarmingMachineryPart::onTriggerEnter(fw::Collider& other) {
    // The tag is read from the collider's own object, not from its body, so the child holding the
    // collider must carry it. Events that arrive while the implement is hidden are dropped, which
    // keeps the state cleared.
    if (!gameObject().activeInHierarchy() || !other.gameObject().compareTag(kTractorTag)) return;
    inTrigger = true;
    enterTransfrom = carrierOf(other);
}

void FarmingMachineryPart::onTriggerExit(fw::Collider& other) {
    if (!gameObject().activeInHierarchy() || !other.gameObject().compareTag(kTractorTag)) return;
    inTrigger = false;
    enterTransfrom = {};
}

void FarmingMachineryPart::EnableParticle() {
    world().log().info("Enabled Particle");
    if (_particle) _particle->setActive(true);
}

FW_REGISTER(FarmingMachineryPart, "FarmingMachineryPart") {
    r.field("_machineryPart", &FarmingMachineryPart::_machineryPart);
    r.field("inTrigger", &FarmingMachineryPart::inTrigger);
    r.field("enterTransfrom", &FarmingMachineryPart::enterTransfrom);
    r.field("_particle", &FarmingMachineryPart::_particle);
    r.op("EnableParticle", &FarmingMachineryPart::EnableParticle);
}
