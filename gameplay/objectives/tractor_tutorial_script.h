#pragma once
// Attach the required implement, then work the watched fields to 100 %.
//
// Scene: `parent` (its `playerVehicles` with the tractor's FarmingMachinery); `_machineType`,
// the implement to attach; `_wheatField` and `_cornField` (both) with their starting states;
// `checkWheat` / `checkCorn`; `Objectives` of 2; `Objectives_Text`: the wheat line first when
// wheat is watched, then the corn line. No `Activities`.
//
// Start: "Go And Attached the Required Machinery Part" on banner 0.
// Stage 0: the current vehicle is `_machineType` → the field lines (wheat 0 on banner 0; corn
// on banner 1 after it, else 0 on banner 0).
// Stage 1: field objective (100 on each watched field) → completion with score 200.

#include "gameplay/machinery/machine_type.h"
#include "gameplay/objectives/field_script.h"

class Tractor_Tutorial_Script : public Field_Script {
  public:
    MachineType _machineType{};

    static constexpr const char* kAttachLine = "Go And Attached the Required Machinery Part";
    static constexpr float kFieldDone = 100.0f;
    static constexpr std::int32_t kLevelScore = 200;

  protected:
    std::size_t StageCount() const override { return 2; }
    void CheckScene() const override;
    void ShowStartLines() override;
    bool StageHolds(std::size_t k) override;
    void StageDone(std::size_t k) override;
};
