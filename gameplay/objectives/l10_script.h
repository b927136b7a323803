#pragma once
// Hitch the trolley, deliver to a first and then a second destination. No fields: the delayed
// call "InitializeFields" still goes out at start and finds nothing to call.
//
// Scene: `parent` (the second-to-last entry of its `playerTools` is highlighted at start, so
// the trolley must sit there); `Objectives` of 3; `Objectives_Text` 0..2, one line per stage;
// `Activities[0]`: the tractor (FarmingMachinery); `Activities[1]`: the first destination
// (DetectTriggerTag, inactive at start); `Activities[2]`: the second destination
// (DetectTriggerTag, inactive at start); `Activities[3]`: an object shown with it (a marker,
// the buyers).
//
// Start: "EnableParticle" to the second-to-last tool; Objectives_Text[0] on banner 0.
// Stage 0: Activities[0] has the trolley → bonus 100, line 1, Activities[1] shown.
// Stage 1: Activities[1] reached → bonus 100, line 2, Activities[2] and [3] shown.
// Stage 2: Activities[2] reached → banner 0 cleared ("DONE"), bonus 100, completion with
// score 200.

#include "gameplay/objectives/level_script.h"

class L10_Script : public Level_Script {
  public:
    static constexpr std::int32_t kBonus = 100;
    static constexpr std::int32_t kLevelScore = 200;

  protected:
    std::size_t StageCount() const override { return 3; }
    void CheckScene() const override;
    void ShowStartLines() override;
    bool StageHolds(std::size_t k) override;
    void StageDone(std::size_t k) override;
};
