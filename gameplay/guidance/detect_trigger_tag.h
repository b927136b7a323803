#pragma once
// A destination for one machine: a collider whose tag is in tagtoDetect completes it when its
// object (the one it moves with) carries a FarmingMachinery that currently is machineType, for
// example the tractor with the trolley; a tagged collider without one does not count. Showing
// and completing work as for DetectTrigger; in addition, whenever it is hidden with
// HasDirection set, the direction arrows go off.

#include <string>
#include <vector>

#include "gameplay/machinery/machine_type.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class DetectTriggerTag : public fw::Component {
  public:
    std::vector<std::string> tagtoDetect;
    MachineType machineType = MachineType::Trolly;
    bool HasDirection = true;
    bool done = false;
    fw::ObjectRef Elemental;  // Own: the marker it placed.

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(fw::Collider& other) override;

    void Check_Completed();  // Completed from outside: done, object hidden.

    bool accepts(fw::Collider& other) const;  // Tag listed and machine type matching.
};
