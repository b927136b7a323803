/*
 * Moves the drivable machine between bare tractor, mounted implement and lowered implement by
 * switching scene objects on and off. `_machineType` picks the equipment record through
 * equipmentFor(), so it has to change together with the models. SwitchMachines() sets it on a
 * mount, Dismount_Machine() resets it after a drop, and ChangeMachineStatus() reads it to find the
 * part to move. Mounts and drops both stamp `changeFrame_`, which onUpdate() and
 * FarmingMachineryPart consult so that one press is not used twice.
 */
#include "gameplay/machinery/farming_machinery.h"

#include "gameplay/level/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "presentation/hud/vhud_controller.h"

void FarmingMachinery::onStart() {
    _carController = getComponent<fw::VehicleController>();
}

void FarmingMachinery::onUpdate() {
    // A machine nobody drives leaves the HUD alone, so it cannot overwrite the indicators of the
    // driven one.
    if (!isDriven()) return;
    // The button still reads as down later in the frame in which a world implement used it to
    // mount; without the frame test that implement would drop again at once.
    if (world().input().getButtonDown(kMountButton) && isMounted && !changedThisFrame())
        Dismount_Machine();
    if (vHUDController* hud = vHUDController::instance().get()) {
        hud->MachineReady(isReady);
        hud->MachineMounted(isMounted);
    }
}

void FarmingMachinery::SwitchMachines(MachineType _mType) {
    // While something is mounted the requested type is ignored: the call ends as a drop, and a
    // second request is needed to mount.
    if (isMounted) {
        Dismount_Machine();
        return;
    }
    _machineType = _mType;
    if (MachineryEquipment* e = equipmentFor(_mType)) e->Enable();
    isMounted = true;
    changeFrame_ = world().time().currentFrame();
}

void FarmingMachinery::Dismount_Machine() {
    // All six records are hidden, not just the mounted one, so no model stays visible if the type
    // and the models disagree.
    for (MachineryEquipment* e : {&PlainingMachine, &PlowingMachine, &SeedingMachine,
                                  &WateringMachine, &SprayingMachine, &Trolly})
        e->Disable();
    // Harvesters and the bare tractor skip this block, so a harvester keeps its type through a
    // drop.
    if (isImplement(_machineType)) {
        const MachineryEquipment& mounted = *equipmentFor(_machineType);
        fw::GameObject* tool = nullptr;
        if (Level_Manager* level = Level_Manager::instance().get()) {
            // For the plough this is 4 - 2 = 2, so playerTools[2] must be the world plough.
            const auto i = static_cast<std::size_t>(toolIndex(_machineType));
            if (i < level->playerTools.size()) tool = level->playerTools[i].get();
        }
        // The model is hidden by now; its transform still says where it sat on the tractor.
        if (tool && mounted.MainObject) {
            const fw::Transform& on = mounted.MainObject->transform();
            tool->transform().setPosition(on.position());
            tool->transform().setRotation(on.rotation());
        }
        // Shown after the move, so the tool appears where it was dropped and not where it was
        // picked up.
        if (tool) tool->setActive(true);
        // Reset last, because the record and the tool index above are both derived from the old
        // type.
        _machineType = MachineType::Tractor;
    }
    isMounted = false;
    changeFrame_ = world().time().currentFrame();
}

void FarmingMachinery::ChangeMachineStatus() {
    const bool r = !isReady;
    switch (_machineType) {
        case MachineType::Trolly:
        case MachineType::Tractor:
            // Neither the trolley nor the bare tractor has a lowered state, so a press leaves them
            // not ready.
            isReady = false;
            break;
        case MachineType::Harvestor_Wheat:
        case MachineType::Harvestor_Corn:
            if (InteractingObject) InteractingObject->setActive(r);
            isReady = r;
            break;
        default:
            // The result is stored instead of `r`, since a hidden model refuses to lower and
            // reports false. The five types that get here all have a record.
            isReady = equipmentFor(_machineType)->ToggleInteractingObject(r);
            break;
    }
}

MachineryEquipment* FarmingMachinery::equipmentFor(MachineType type) {
    switch (type) {
        case MachineType::Watering_Machine:
            return &WateringMachine;
        case MachineType::Spraying_Machine:
            return &SprayingMachine;
        case MachineType::Plowing_Machine:
            return &PlowingMachine;
        case MachineType::Plaining_Machine:
            return &PlainingMachine;
        case MachineType::Seeding_Machine:
            return &SeedingMachine;
        case MachineType::Trolly:
            return &Trolly;
        default:
            return nullptr;
    }
}

bool FarmingMachinery::isDriven() const {
    const fw::VehicleController* car = _carController.get();
    return car && car->canControl;
}

bool FarmingMachinery::changedThisFrame() const {
    return changeFrame_ == world().time().currentFrame();
}

FW_REGISTER(FarmingMachinery, "FarmingMachinery") {
    r.field("_machineType", &FarmingMachinery::_machineType);
    r.field("isReady", &FarmingMachinery::isReady);
    r.field("isMounted", &FarmingMachinery::isMounted);
    r.field("InteractingObject", &FarmingMachinery::InteractingObject);
    r.field("PlainingMachine", &FarmingMachinery::PlainingMachine);
    r.field("PlowingMachine", &FarmingMachinery::PlowingMachine);
    r.field("SeedingMachine", &FarmingMachinery::SeedingMachine);
    r.field("WateringMachine", &FarmingMachinery::WateringMachine);
    r.field("SprayingMachine", &FarmingMachinery::SprayingMachine);
    r.field("Trolly", &FarmingMachinery::Trolly);
    r.field("_carController", &FarmingMachinery::_carController);
    // FarmingMachineryPart sends its request by this name, so both strings must change together.
    r.op("SwitchMachines", &FarmingMachinery::SwitchMachines);
    r.op("Dismount_Machine", &FarmingMachinery::Dismount_Machine);
    r.op("ChangeMachineStatus", &FarmingMachinery::ChangeMachineStatus);
}
