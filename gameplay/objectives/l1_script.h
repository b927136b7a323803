#pragma once
// Fetch one implement, then work the watched fields with it.
//
// Scene: `parent` (its `playerTools` holds the implement at `_machineType` − 2, with a
// FarmingMachineryPart answering "EnableParticle"; its `playerVehicles` the tractor with a
// FarmingMachinery); `_machineType`, the implement to fetch (Watering_Machine ..
// Seeding_Machine, Trolly); `_wheatField` and `_cornField` (both) with their starting states;
// `checkWheat` / `checkCorn`; `Objectives` of 2; `Objectives_Text`: 0 the fetch line, 1 the
// wheat line (or the corn line when only corn is watched), 2 the corn line after a wheat line;
// `Activities[0]` only with `checkCorn`: an object shown while the fields are worked.
//
// Start: "EnableParticle" to the implement; Objectives_Text[0] on banner 0.
// Stage 0: the current vehicle is `_machineType` → bonus 100; the field lines (1 and 2).
// Stage 1: field objective (71.2; corn counts together with wheat, or alone) → bonus 100,
// completion with score 500.

#include "gameplay/machinery/machine_type.h"
#include "gameplay/objectives/field_script.h"

class L1_Script : public Field_Script {
  public:
    MachineType _machineType{};

    static constexpr float kFieldDone = 71.2f;
    static constexpr std::int32_t kBonus = 100;
    static constexpr std::int32_t kLevelScore = 500;

  protected:
    std::size_t StageCount() const override { return 2; }
    void CheckScene() const override;
    void ShowStartLines() override;
    bool StageHolds(std::size_t k) override;
    void StageDone(std::size_t k) override;
};
