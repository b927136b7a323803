/*
 * Puts the level manager's one marker on a destination and aims the arrows at it, then takes both
 * away on completion. Because the marker is shared, showing a second destination moves it off the
 * first.
 */
#include "gameplay/guidance/destination.h"

#include "gameplay/level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/physics_components.h"

namespace guidance {

void showDestination(fw::Component& trigger, bool hasDirection, fw::ObjectRef& elemental) {
    Level_Manager* manager = Level_Manager::instance().get();
    if (!manager) return;
    if (fw::GameObject* marker = manager->Elemental.get()) {
        elemental = marker;
        marker->transform().setPosition(trigger.transform().position());
        marker->setActive(true);
    }
    if (hasDirection) manager->UpdateDirectionalArrow(trigger.gameObject().ref());
}

void completeDestination(fw::Component& trigger, bool hasDirection,
                         const fw::ObjectRef& elemental) {
    // For a DetectTriggerTag this already runs its onDisable, which switches the arrows off; the
    // call below then changes nothing more.
    trigger.gameObject().setActive(false);
    if (fw::GameObject* marker = elemental.get()) marker->setActive(false);
    if (!hasDirection) return;
    if (Level_Manager* manager = Level_Manager::instance().get())
        manager->DisableDirectionalArrow();
}

// A wheel collider under a tractor's body, for example, yields the tractor.
fw::GameObject& movingObject(fw::Collider& collider) {
    if (fw::Rigidbody* body = collider.attachedRigidbody()) return body->gameObject();
    return collider.gameObject();
}

}  // namespace guidance
