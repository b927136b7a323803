#pragma once
// The shape every level objective script shares. A script follows the player through a fixed
// list of stages; stage k is done when `Objectives[k]` is set, and a done stage never reopens.
//
//   start       0.5 s later the delayed call "InitializeFields" (only the scripts with fields
//               register it; for the others the engine logs that it could not be called), then
//               the script's first HUD lines.
//   every frame only while the time scale is above 0: the first stage whose flag is not set
//               runs its test; when the test holds, the flag is set and the stage's
//               consequences (HUD line, bonus, objects shown) happen in the same frame. A stage
//               a member marks as running alongside is tested every frame as well.
//   completion  once: "Level Complete Called" in the log, `LevelEnd(score, true, -1)` on the
//               level manager, `levelComplete` set. After that the frame work stops.
//
// Authoring faults are reported once, when the script starts, one error line per missing piece
// in the form "TYPE 'SCENE/PATH': WHAT", e.g. "L7_Script 'GamePlay/Levels/Level_9/Script':
// Activities[5]: missing (needs a DetectTriggerTag)". WHAT is one of
//   parent: missing and no Level_Manager in the scene
//   _wheatField: missing (checkWheat is set)          (the same for _cornField / checkCorn)
//   checkWheat, checkCorn: neither field is watched
//   Objectives_Text[N]: missing
//   Activities[N]: missing | Activities[N]: missing (needs a C) | Activities[N]: no C
//   parent.playerVehicles[N]: missing (needs a C) | parent.playerVehicles[N]: no C
//   parent.playerTools[N]: missing | parent.playerTools: fewer than 2 entries
//   _machineType: T is not an implement
// Play goes on; the stage that needs the piece never holds, or its consequence does nothing.
//
// `parent` is the level manager set in the scene; when it is empty the script uses
// `Level_Manager::instance()`. `Objectives` is sized in the scene; a list shorter than the
// member's stage count is lengthened with unset flags (at start and before each frame's
// stages), so a short list cannot overrun the stages, and a flag authored as set counts as a
// stage already done. An object or component a stage needs and does not find
// (an activity index past the list, a vehicle without its controller) makes that test read
// false and that consequence do nothing.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

class Level_Manager;
class FarmingMachinery;

class Level_Script : public fw::Component {
  public:
    fw::Ref<Level_Manager> parent;
    bool levelComplete = false;                // Own: completion has been reported.
    std::vector<bool> Objectives;              // Own values, scene-sized: one flag per stage.
    std::vector<fw::ObjectRef> Activities;     // Objects the stages test, show or animate.
    std::vector<std::string> Objectives_Text;  // HUD lines, in stage order.
    std::int32_t _score = 0;                   // Own: the coin bonus last paid.

    void onStart() override;
    void onUpdate() override;

    static constexpr double kFieldSetupDelay = 0.5;     // Seconds to the "InitializeFields" call.
    static constexpr const char* kHint = "ScaleInOut";  // Hint animator bool of an activity.

  protected:
    virtual std::size_t StageCount() const = 0;
    virtual void ShowStartLines() {}
    // Reports what the member needs from the scene and does not find (see above).
    virtual void CheckScene() const;
    // The test of stage k; runs every frame until it holds (it may drive hints meanwhile).
    virtual bool StageHolds(std::size_t k) = 0;
    // What happens in the frame stage k holds (its flag is already set).
    virtual void StageDone(std::size_t k) = 0;
    // A stage tested every frame next to the current one, not only in its turn.
    virtual bool RunsAlongside(std::size_t /*k*/) const { return false; }

    void CoverStages();  // Objectives holds at least one flag per stage.

    void Fault(const std::string& what) const;  // One authoring-fault line for this script.
    void NeedLines(std::size_t count) const;    // Objectives_Text[0 .. count - 1].
    // Activities[i], with a component of the registered type `component` unless that is null.
    void NeedActivity(std::size_t i, const char* component = nullptr) const;
    // parent.playerVehicles[i] with a component of each registered type named.
    void NeedVehicle(std::size_t i, std::initializer_list<const char*> components) const;
    void NeedTool(std::size_t i) const;  // parent.playerTools[i].

    // The level manager: `parent`, else the live one of the scene; null when there is none.
    Level_Manager* Manager() const;
    fw::GameObject* Activity(std::size_t i) const;  // Activities[i] when present, else null.
    fw::GameObject* Vehicle(std::size_t i) const;   // parent.playerVehicles[i], else null.
    // The machinery of the vehicle the player drives (playerVehicles[Level_Manager::vehicle]).
    FarmingMachinery* CurrentMachinery() const;
    // The vehicle kit's control flag of vehicle i: the player drives it.
    bool Drives(std::size_t i) const;
    // Activities[i] carries a FarmingMachinery that currently is a trolley-pulling tractor.
    bool HasTrolley(std::size_t i) const;
    // `done` of the DetectTriggerTag on Activities[i].
    bool Reached(std::size_t i) const;

    void ShowLine(std::size_t line, int banner);  // Objectives_Text[line] on HUD banner.
    void ShowText(const std::string& text, int banner);
    void ClearBanner(int banner);       // The banner reads "DONE".
    void Show(std::size_t i);           // Activates Activities[i].
    void Hint(std::size_t i, bool on);  // SetBool / ResetBool "ScaleInOut".
    void HighlightTool(std::size_t i);  // "EnableParticle" to parent.playerTools[i].
    void HighlightTool(fw::GameObject* tool);
    void PayBonus(std::int32_t amount);  // `_score` = amount, UpdateScore(amount).
    void Report(std::int32_t score);     // Completion, once.
};
