#pragma once
// An implement lying in the world. Its trigger volume is where the tractor must stand to
// mount it: a collider tagged "Tractor" entering arms it, and "Mount" then fades the screen,
// turns the tractor to the implement's heading, asks the tractor to mount it ("SwitchMachines",
// receiver required), hides this object and moves the tutorial pulse from the mount button to
// the machine button.
//
// A tractor that already carries an implement (or dropped one with this same press) is not
// served: a world implement is hidden only when it is really mounted. The tractor's own
// handling drops its implement, and the next press mounts this one.
//
// `enterTransfrom` is the object the tagged collider moves with (its body's object, else the
// collider's own object): the tractor itself, also when its collider sits on a child.

#include "gameplay/machinery/machine_type.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class FarmingMachineryPart : public fw::Component {
  public:
    MachineType _machineryPart = MachineType::Plowing_Machine;
    bool inTrigger = false;
    fw::ObjectRef enterTransfrom;
    fw::ObjectRef _particle;  // Highlight shown when a level asks for this implement.

    static constexpr const char* kTractorTag = "Tractor";

    void onUpdate() override;
    void onDisable() override;  // Forgets the tractor.
    void onTriggerEnter(fw::Collider& other) override;
    void onTriggerExit(fw::Collider& other) override;

    // Logs "Enabled Particle" and shows `_particle`.
    void EnableParticle();

  private:
    void mount();
};
