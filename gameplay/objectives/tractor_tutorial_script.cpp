/*
 * Teaches attaching an implement: once the current vehicle has the required machine type, the
 * field lines appear and the watched fields decide completion.
 */
#include "gameplay/objectives/tractor_tutorial_script.h"

#include "gameplay/machinery/farming_machinery.h"
#include "platform/core/register.h"

void Tractor_Tutorial_Script::CheckScene() const {
    Field_Script::CheckScene();
    // The attach line is a constant, so the scene's text list starts directly with the field lines
    // at index 0.
    NeedLines(FieldLineCount(0));
}

void Tractor_Tutorial_Script::ShowStartLines() {
    ShowText(kAttachLine, 0);
}

bool Tractor_Tutorial_Script::StageHolds(std::size_t k) {
    if (k == 0) {
        const FarmingMachinery* m = CurrentMachinery();
        return m && m->_machineType == _machineType;
    }
    return FieldsDone(kFieldDone, kFieldDone);
}

void Tractor_Tutorial_Script::StageDone(std::size_t k) {
    if (k == 0)
        ShowFieldLines(0);
    else
        Report(kLevelScore);
}

FW_REGISTER(Tractor_Tutorial_Script, "Tractor_Tutorial_Script") {
    r.base<Field_Script>();
    r.field("_machineType", &Tractor_Tutorial_Script::_machineType);
}
