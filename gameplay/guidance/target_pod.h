#pragma once
// A pointer that turns every frame to look at arrowTarget and shows the vehicle markers the
// level calls for, by the level manager's LevelNo (the scene-set number, not the level index):
//   0-4  tractor marker exactly when previousTarget is not active; both harvester markers off
//   5    wheat harvester marker on; tractor marker, previousTarget, corn marker off
//   6    all three markers off
//   7    corn marker on; wheat marker, tractor marker, previousTarget off
//   8    both harvester markers off; with previousTarget not active: tractor marker on and
//        arrowTarget = changeTarget
//   9    both harvester markers on; tractor marker off
// Other numbers change no marker.

#include "platform/core/component.h"
#include "platform/core/handle.h"

class Level_Manager;

class TargetPod : public fw::Component {
  public:
    fw::ObjectRef arrowTarget;
    fw::ObjectRef previousTarget;
    fw::ObjectRef arrowTractor;
    fw::ObjectRef arrowHarvester;    // Over the wheat harvester.
    fw::ObjectRef arrowCornHarvest;  // Over the corn harvester.
    fw::ObjectRef changeTarget;
    fw::Ref<Level_Manager> checkLevels;

    void onUpdate() override;

    void setarowtarget(fw::ObjectRef setarrow);  // arrowTarget = setarrow.
};
