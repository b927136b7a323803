#pragma once
// One implement as it appears on the tractor: its model and its working part (the part shown
// while the implement is lowered, which holds the work volume and effects).

#include "platform/core/codec.h"
#include "platform/core/handle.h"

struct MachineryEquipment {
    fw::ObjectRef MainObject;
    fw::ObjectRef InteractingObject;

    void Enable();   // Shows the model, raised (working part hidden).
    void Disable();  // Hides both.
    // Lowers (true) or raises (false) the working part and returns `_isReady`; when the model
    // is not active in the scene, changes nothing and returns false.
    bool ToggleInteractingObject(bool _isReady);

    static void describe(fw::RecordBuilder<MachineryEquipment>& r);
};
