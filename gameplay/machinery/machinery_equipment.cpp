/*
 * Switches an implement's model and working part, with ToggleInteractingObject() as the one way to
 * show the part.
 */
#include "gameplay/machinery/machinery_equipment.h"

#include "platform/core/game_object.h"

void MachineryEquipment::Enable() {
    setActive(MainObject, true);
    setActive(InteractingObject, false);
}

void MachineryEquipment::Disable() {
    setActive(MainObject, false);
    setActive(InteractingObject, false);
}

bool MachineryEquipment::ToggleInteractingObject(bool _isReady) {
    // After Disable() a request to lower gives false, which the caller stores as its ready state.
    if (!MainObject || !MainObject->activeInHierarchy()) return false;
    setActive(InteractingObject, _isReady);
    return _isReady;
}

void MachineryEquipment::describe(fw::RecordBuilder<MachineryEquipment>& r) {
    r.field("MainObject", &MachineryEquipment::MainObject);
    r.field("InteractingObject", &MachineryEquipment::InteractingObject);
}
