#pragma once
// The implement logic of a drivable machine, beside its fw::VehicleController. The tractor
// mounts an implement from the world ("SwitchMachines"), shows it raised, lowers and raises it
// ("ChangeMachineStatus", from the HUD's machine button) and drops it back into the world when
// "Mount" is pressed while it is driven. Harvesters keep their type and lower or raise their
// own header (`InteractingObject`).
//
// One press of "Mount" makes one change: a drop does not happen in the frame in which an
// implement was mounted, and a world implement does not mount in the frame of a drop (see
// FarmingMachineryPart), whatever order the components run in.
//
// Dropping keeps `isReady`: an implement mounted after a drop in the lowered state starts
// raised while `isReady` still reads true, so the first machine-button press only clears it.

#include <cstdint>

#include "gameplay/machinery/machine_type.h"
#include "gameplay/machinery/machinery_equipment.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/vehicle/vehicle_controller.h"

class FarmingMachinery : public fw::Component {
  public:
    MachineType _machineType = MachineType::Tractor;
    bool isReady = false;
    bool isMounted = false;
    fw::ObjectRef InteractingObject;  // The harvesters' own header.
    MachineryEquipment PlainingMachine;
    MachineryEquipment PlowingMachine;
    MachineryEquipment SeedingMachine;
    MachineryEquipment WateringMachine;
    MachineryEquipment SprayingMachine;
    MachineryEquipment Trolly;
    fw::Ref<fw::VehicleController> _carController;  // Own: found on this object at start.

    static constexpr const char* kMountButton = "Mount";

    void onStart() override;
    // While driven: "Mount" drops the mounted implement; the HUD's indicators follow the state.
    void onUpdate() override;

    // Mount request: drops instead when something is mounted.
    void SwitchMachines(MachineType _mType);
    // Hides every implement on the tractor and puts the mounted one back into the world.
    void Dismount_Machine();
    // Raises or lowers the mounted implement or the harvester's header.
    void ChangeMachineStatus();

    // The record of an implement type on this tractor; null for the other types.
    MachineryEquipment* equipmentFor(MachineType type);
    bool isDriven() const;  // The controller takes the player's input.
    // A mount or a drop happened in the running frame (the Mount press is used up).
    bool changedThisFrame() const;

  private:
    std::int64_t changeFrame_ = -2;
};
