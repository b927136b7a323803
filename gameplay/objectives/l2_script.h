#pragma once
// Hitch the trolley and drive it to a destination. No fields: the delayed call
// "InitializeFields" still goes out at start and finds nothing to call.
//
// Scene: `parent`; `Objectives` of 2; `Objectives_Text[0]`, the line shown at start;
// `Activities[0]`: the tractor (with its FarmingMachinery); `Activities[1]`: the destination,
// inactive at start, carrying a DetectTriggerTag; `NextCheck` (optional): an object shown when
// the destination is reached, instead of ending the level (a follow-up objective that ends the
// level itself).
//
// Stage 0: Activities[0] has the trolley → Activities[1] shown.
// Stage 1: the destination is reached → `NextCheck` shown when set, else completion with
// score 200.

#include "gameplay/objectives/level_script.h"

class L2_Script : public Level_Script {
  public:
    fw::ObjectRef NextCheck;

    static constexpr std::int32_t kLevelScore = 200;

  protected:
    std::size_t StageCount() const override { return 2; }
    void CheckScene() const override;
    void ShowStartLines() override;
    bool StageHolds(std::size_t k) override;
    void StageDone(std::size_t k) override;
};
