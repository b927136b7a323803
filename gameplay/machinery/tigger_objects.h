#pragma once
// The tractor's mounting cues. Entering a volume tagged "connect" (a world implement) logs
// "enter connect" and pulses the HUD's mount button (DetectionMine button 1, arrow at position
// 1); leaving it logs "exit" and stops that pulse. The cues are skipped without a DetectionMine.
// A volume tagged "offMachine" clears `machineStarts` unless `checkMachine` is set.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class Level_Manager;

class tigger_objects : public fw::Component {
  public:
    fw::Ref<Level_Manager> checkLevel;
    fw::ObjectRef connectButton;
    fw::ObjectRef startMachineButton;
    std::vector<fw::ObjectRef> particles;
    bool connects = false;       // Own.
    bool machineStarts = false;  // Own.
    bool checkMachine = false;   // Own.

    void onStart() override;  // All three flags false.
    void onTriggerEnter(fw::Collider& other) override;
    void onTriggerExit(fw::Collider& other) override;

    void strtMachine();  // Flips checkMachine and copies it to machineStarts.
    void connecting() {}
    void checkAnimation() {}
};
