#pragma once
// A work volume under an implement's or a harvester's working part. While the working part is
// lowered (the volume is active), each crop tile it enters moves one stage on when the tile's
// field is in the state the machine handles; the harvesters, the plough and the plaining
// machine then show their work effect, which goes off `DisableTime` seconds after the last
// change. A tile that has already changed shows no effect.

#include "gameplay/fields/crop_entity.h"
#include "gameplay/fields/field_manager.h"
#include "gameplay/machinery/farming_machinery.h"
#include "gameplay/machinery/machine_type.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class FarmingTrigger : public fw::Component {
  public:
    fw::Ref<FarmingMachinery> _parent;  // Own: nearest FarmingMachinery on or above, at start.
    fw::ObjectRef particle;             // Work effect.
    float DisableTime = 1;
    float currentTime = 0;       // Own: seconds since the last effect start.
    fw::Ref<Crop_Entity> _crop;  // Own: the tile last touched.

    void onStart() override;
    void onUpdate() override;  // Times the work effect out.
    void onTriggerEnter(fw::Collider& other) override;

    // The machine works a field in this state and of this farm type.
    static bool works(MachineType machine, CropStatus status, FarmType farm);
    // The machine shows its work effect while working.
    static bool showsEffect(MachineType machine);
};
