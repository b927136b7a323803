#pragma once
// The plain field level: work the watched fields to 71.2 % and the level is done.
//
// Scene: `parent`; `_wheatField` and `_cornField` (both, always) with their starting states;
// `checkWheat` / `checkCorn`; `Objectives` of 1; `Objectives_Text`: the wheat line first when
// wheat is watched, then the corn line. No `Activities`.
//
// Start: wheat line Objectives_Text[0] on banner 0; corn line on banner 1 after a wheat line,
// else Objectives_Text[0] on banner 0.
// Stage 0: field objective (71.2 on each watched field) → completion with score 200.

#include "gameplay/objectives/field_script.h"

class Default_Script : public Field_Script {
  public:
    static constexpr float kFieldDone = 71.2f;
    static constexpr std::int32_t kLevelScore = 200;

  protected:
    std::size_t StageCount() const override { return 1; }
    void CheckScene() const override;
    void ShowStartLines() override;
    bool StageHolds(std::size_t k) override;
    void StageDone(std::size_t k) override;
};
