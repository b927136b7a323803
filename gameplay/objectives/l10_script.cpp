/*
 * Leads the player through hitching and two deliveries in three stages. StageHolds() tests the
 * current goal, and StageDone() pays the bonus and reveals what the next stage needs.
 */
#include "gameplay/objectives/l10_script.h"

#include "gameplay/level/level_manager.h"
#include "platform/core/register.h"

void L10_Script::CheckScene() const {
    Level_Script::CheckScene();
    NeedLines(3);
    NeedActivity(0, "FarmingMachinery");
    NeedActivity(1, "DetectTriggerTag");
    NeedActivity(2, "DetectTriggerTag");
    NeedActivity(3);
    const Level_Manager* m = Manager();
    // The size is unsigned, so subtracting 2 from a shorter list would wrap to a huge index. With
    // seven entries the result is 5, which is also toolIndex() of the trolley.
    if (m && m->playerTools.size() < 2)
        Fault("parent.playerTools: fewer than 2 entries");
    else if (m)
        NeedTool(m->playerTools.size() - 2);
}

void L10_Script::ShowStartLines() {
    const Level_Manager* m = Manager();
    if (m && m->playerTools.size() >= 2) HighlightTool(m->playerTools.size() - 2);
    ShowLine(0, 0);
}

bool L10_Script::StageHolds(std::size_t k) {
    // From stage 1 on, the stage number doubles as the index of its destination in `Activities`.
    return k == 0 ? HasTrolley(0) : Reached(k);
}

void L10_Script::StageDone(std::size_t k) {
    switch (k) {
        case 0:
            PayBonus(kBonus);
            ShowLine(1, 0);
            Show(1);
            break;
        case 1:
            PayBonus(kBonus);
            ShowLine(2, 0);
            Show(2);
            Show(3);
            break;
        default:
            ClearBanner(0);
            PayBonus(kBonus);
            Report(kLevelScore);
            break;
    }
}

FW_REGISTER(L10_Script, "L10_Script") {
    r.base<Level_Script>();
}
