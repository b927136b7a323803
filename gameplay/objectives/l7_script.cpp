/*
 * Drives a four-stage harvest and delivery level on top of the field objective. Each finished
 * stage pays a bonus larger than the last and reveals what the next stage needs, while the first
 * two stages also switch their hints from inside the test itself. `actions` remembers whether the
 * hinted vehicle is being driven.
 */
#include "gameplay/objectives/l7_script.h"

#include "platform/core/register.h"

void L7_Script::onStart() {
    // StageHolds writes `actions` by index, so a list authored too short has to grow first; a
    // longer one stays as it is.
    CoverActions();
    Field_Script::onStart();
}

void L7_Script::CoverActions() {
    if (actions.size() < kActions) actions.resize(kActions, false);
}

void L7_Script::CheckScene() const {
    Field_Script::CheckScene();
    NeedLines(4);
    NeedActivity(1, "CutsceneActivity");
    if (checkCorn) {
        NeedActivity(2, "CutsceneActivity");
        NeedVehicle(2, {"VehicleController"});
    }
    NeedActivity(3, "FarmingMachinery");
    NeedActivity(4, "CutsceneActivity");
    NeedActivity(5, "DetectTriggerTag");
    NeedActivity(6, "DetectTriggerTag");
    NeedActivity(7);
    NeedVehicle(0, {"VehicleController"});
    NeedTool(kTrolleyTool);
}

void L7_Script::ShowStartLines() {
    Hint(1, true);
    // A negative `count` would turn into a huge line index when cast, so no field line is shown.
    if (count < 0) return;
    if (checkWheat) {
        ShowLine(static_cast<std::size_t>(count), count);
        ++count;
    }
    if (checkCorn) ShowLine(static_cast<std::size_t>(count), count);
}

bool L7_Script::StageHolds(std::size_t k) {
    CoverActions();
    switch (k) {
        case 0: {
            if (checkCorn) {
                Hint(2, true);
                // Recomputed every frame: leaving the harvester brings hint 2 back, while hint 1
                // stays off until the next stage.
                actions[0] = Drives(2);
            }
            if (actions[0]) {
                Hint(2, false);
                Hint(1, false);
            }
            return FieldsDone(kWheatDone, kCornDone);
        }
        case 1: {
            Hint(1, true);
            Hint(4, true);
            actions[1] = Drives(0);
            if (actions[1]) {
                Hint(1, false);
                Hint(4, false);
            }
            return HasTrolley(3);
        }
        case 2:
            return Reached(5);
        default:
            return Reached(6);
    }
}

void L7_Script::StageDone(std::size_t k) {
    RaiseBonus();
    switch (k) {
        case 0:
            ShowLine(1, 0);
            HighlightTool(kTrolleyTool);
            break;
        case 1:
            ShowLine(2, 0);
            Show(5);
            break;
        case 2:
            ShowLine(3, 0);
            Show(6);
            Show(7);
            break;
        default:
            Report(kLevelScore);
            break;
    }
}

void L7_Script::RaiseBonus() {
    // PayBonus stores its argument in `_score`, so from 0 the payments are 100, 200, 300 and 400,
    // together 1000 coins.
    PayBonus(_score + kBonusStep);
}

FW_REGISTER(L7_Script, "L7_Script") {
    r.base<Field_Script>();
    r.field("actions", &L7_Script::actions);
    r.field("count", &L7_Script::count);
}
