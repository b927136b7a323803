/*
 * Runs a two-step trolley delivery: hitching the trolley reveals the destination, and reaching it
 * either activates a follow-up object or reports completion.
 */
#include "gameplay/objectives/l2_script.h"

#include "platform/core/game_object.h"
#include "platform/core/register.h"

void L2_Script::CheckScene() const {
    Level_Script::CheckScene();
    NeedLines(1);
    NeedActivity(0, "FarmingMachinery");
    NeedActivity(1, "DetectTriggerTag");
}

void L2_Script::ShowStartLines() {
    ShowLine(0, 0);
}

bool L2_Script::StageHolds(std::size_t k) {
    return k == 0 ? HasTrolley(0) : Reached(1);
}

void L2_Script::StageDone(std::size_t k) {
    if (k == 0) {
        Show(1);
    } else if (fw::GameObject* next = NextCheck.get()) {
        // On this path `levelComplete` stays false, because only Report sets it.
        next->setActive(true);
    } else {
        Report(kLevelScore);
    }
}

FW_REGISTER(L2_Script, "L2_Script") {
    r.base<Level_Script>();
    r.field("NextCheck", &L2_Script::NextCheck);
}
