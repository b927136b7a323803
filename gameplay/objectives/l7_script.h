#pragma once
// Harvest, hitch the trolley, then two deliveries. The bonuses grow: 100, 200, 300 and 400
// coins at the four stages (`_score` accumulates), before the completion payment.
//
// Scene: `parent` (its `playerVehicles[0]` the tractor, `[2]` the harvester the player must
// take for the corn; `playerTools[5]` the trolley lying in the world, with a
// FarmingMachineryPart); `_wheatField` and `_cornField` (both) with their starting states;
// `checkWheat` / `checkCorn`; `Objectives` of 4; `actions` of 2; `Objectives_Text` 0..3 (with
// both fields watched, 0 the wheat line and 1 the corn line; line 1 also follows the harvest
// on banner 0, then 2 and 3); `Activities`: [0] unused, [1] a hint (CutsceneActivity) shown at
// start and while the tractor is to be taken, [2] the hint (CutsceneActivity) towards vehicle
// 2, [3] the tractor (FarmingMachinery), [4] the hint (CutsceneActivity) towards the tractor,
// [5] the first destination (DetectTriggerTag, inactive at start), [6] the second destination
// (DetectTriggerTag, inactive at start), [7] an object shown with it.
//
// Start: hint 1 on; when wheat is watched, Objectives_Text[count] on banner `count` and `count`
// + 1; when corn is watched, Objectives_Text[count] on banner `count`.
// Stage 0 (harvest): wheat at 100 % when watched; with corn watched, also corn at 71.2 % — and
// meanwhile hint 2 on and `actions[0]` = the player drives vehicle 2; once `actions[0]` is set,
// hints 2 and 1 off. Done → bonus, line 1 on banner 0, "EnableParticle" to the trolley.
// Stage 1 (hitch): Activities[3] has the trolley; meanwhile hints 1 and 4 on, `actions[1]` =
// the player drives vehicle 0, once it is set hints 1 and 4 off. Done → bonus, line 2 on
// banner 0, Activities[5] shown.
// Stage 2: Activities[5] reached → bonus, line 3 on banner 0, Activities[6] and [7] shown.
// Stage 3: Activities[6] reached → bonus, completion with score 200.

#include "gameplay/objectives/field_script.h"

class L7_Script : public Field_Script {
  public:
    std::vector<bool> actions;  // Own values: the player has taken the vehicle a hint shows.
    std::int32_t count = 0;     // Own: the next HUD banner at start.

    static constexpr float kWheatDone = 100.0f;
    static constexpr float kCornDone = 71.2f;
    static constexpr std::int32_t kBonusStep = 100;
    static constexpr std::int32_t kLevelScore = 200;
    static constexpr std::size_t kTrolleyTool = 5;  // Index of the trolley in playerTools.
    static constexpr std::size_t kActions = 2;

    void onStart() override;

  protected:
    std::size_t StageCount() const override { return 4; }
    void CheckScene() const override;
    void ShowStartLines() override;
    bool StageHolds(std::size_t k) override;
    void StageDone(std::size_t k) override;

  private:
    void CoverActions();  // `actions` holds both flags.
    void RaiseBonus();    // `_score` += 100, UpdateScore(_score).
};
