/*
 * Advances crop tiles when a working part touches them. onTriggerEnter() combines the machine type
 * from `_parent` with the status of the tile's field, asks works() whether they fit, and then
 * calls ChangeCondition() on the tile. The effect runs on a timer that onTriggerEnter() resets and
 * onUpdate() counts, so a steady run over tiles keeps it visible.
 */
#include "gameplay/machinery/farming_trigger.h"

#include "platform/core/game_object.h"
#include "platform/core/physics_components.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

void FarmingTrigger::onStart() {
    _parent = gameObject().getComponentInParent<FarmingMachinery>();
}

void FarmingTrigger::onUpdate() {
    currentTime += static_cast<float>(world().time().deltaTime);
    // With `DisableTime` 1 and frames of 0.25 s, the effect goes off in the fourth update after
    // the last reset.
    if (currentTime >= DisableTime && particle) particle->setActive(false);
}

void FarmingTrigger::onTriggerEnter(fw::Collider& other) {
    Crop_Entity* crop = other.gameObject().getComponent<Crop_Entity>();
    if (!crop || !gameObject().activeInHierarchy()) return;
    // Recorded before the checks below, so `_crop` may be a tile that was not worked.
    _crop = crop;
    // A part lowered onto a tile meets it in the physics step before this volume's start.
    if (!_parent) _parent = gameObject().getComponentInParent<FarmingMachinery>();
    const FarmingMachinery* machine = _parent.get();
    const Field_Manager* field = crop->_fieldManager.get();
    if (!machine || !field || !crop->enabled()) return;
    // The status belongs to the whole field, so one tile's touch is judged by the stage the field
    // is in.
    if (!works(machine->_machineType, field->cropStatus, field->farmType)) return;
    if (showsEffect(machine->_machineType)) {
        currentTime = 0;
        if (particle) particle->setActive(true);
    }
    crop->ChangeCondition();
}

// Each machine accepts one status: plaining takes Cultivated, ploughing Plained, seeding Plowed,
// watering SowedSeeds, spraying Waterd and harvesting Riped. Just the harvesters look at the farm
// type, so a wheat harvester leaves ripe corn alone.
bool FarmingTrigger::works(MachineType machine, CropStatus status, FarmType farm) {
    switch (machine) {
        case MachineType::Harvestor_Wheat:
            return farm == FarmType::Wheat && status == CropStatus::Riped;
        case MachineType::Harvestor_Corn:
            return farm == FarmType::Corn && status == CropStatus::Riped;
        case MachineType::Plowing_Machine:
            return status == CropStatus::Plained;
        case MachineType::Plaining_Machine:
            return status == CropStatus::Cultivated;
        case MachineType::Watering_Machine:
            return status == CropStatus::SowedSeeds;
        case MachineType::Spraying_Machine:
            return status == CropStatus::Waterd;
        case MachineType::Seeding_Machine:
            return status == CropStatus::Plowed;
        case MachineType::Trolly:
        case MachineType::Tractor:
            return false;
    }
    // Reached for a value outside the enum; leaving out a default case lets compilers warn about
    // an unhandled new type.
    return false;
}

bool FarmingTrigger::showsEffect(MachineType machine) {
    return machine == MachineType::Harvestor_Wheat || machine == MachineType::Harvestor_Corn ||
           machine == MachineType::Plowing_Machine || machine == MachineType::Plaining_Machine;
}

FW_REGISTER(FarmingTrigger, "FarmingTrigger") {
    r.field("_parent", &FarmingTrigger::_parent);
    r.field("particle", &FarmingTrigger::particle);
    r.field("DisableTime", &FarmingTrigger::DisableTime);
    r.field("currentTime", &FarmingTrigger::currentTime);
    r.field("_crop", &FarmingTrigger::_crop);
}
