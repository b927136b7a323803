#pragma once
// The guided first level: open the gate, take the vehicle, lower its implement, reach the
// field, and work it. The field objective runs alongside the other stages from the start, so a
// field worked to 100 % early ends the level at once.
//
// Scene: `parent` (its `playerVehicles[1]` the vehicle to take, with the vehicle kit's
// controller and a FarmingMachinery); `_wheatField` and `_cornField` (both) with their starting
// states; `checkWheat` / `checkCorn`; `Objectives` of 5; `Objectives_Text` 0..4, all on banner
// 0; `Activities`: [0] an object whose Animator has the bool "open" (the gate), [1] [2] [3]
// hints (CutsceneActivity) for stages 0, 1 and 2, [4] the destination (DetectTriggerTag,
// inactive at start).
//
// Start: hint 1 on; line 0.
// Stage 0: "open" of Activities[0] → line 1, bonus, hint 1 off, hint 2 on.
// Stage 1: the player drives vehicle 1 → line 2, bonus, hint 2 off, hint 3 on.
// Stage 2: vehicle 1 is ready (implement lowered) → line 3, bonus, hint 3 off, Activities[4]
// shown.
// Stage 3: Activities[4] reached → line 4, bonus.
// Stage 4 (alongside): field objective (100 on each watched field) → bonus, completion with
// score 500. Every bonus is 100.

#include "gameplay/objectives/field_script.h"

class Tutorial_Script : public Field_Script {
  public:
    static constexpr float kFieldDone = 100.0f;
    static constexpr std::int32_t kBonus = 100;
    static constexpr std::int32_t kLevelScore = 500;
    static constexpr const char* kOpenBool = "open";  // Animator bool of Activities[0].

  protected:
    std::size_t StageCount() const override { return 5; }
    bool RunsAlongside(std::size_t k) const override { return k == 4; }
    void CheckScene() const override;
    void ShowStartLines() override;
    bool StageHolds(std::size_t k) override;
    void StageDone(std::size_t k) override;
};
