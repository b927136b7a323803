/*
 * Runs a field level of one stage, reporting the score once the watched fields reach the
 * threshold.
 */
#include "gameplay/objectives/default_script.h"

#include "platform/core/register.h"

void Default_Script::CheckScene() const {
    Field_Script::CheckScene();
    // One line suffices for one watched field; two fields need two.
    NeedLines(FieldLineCount(0));
}

void Default_Script::ShowStartLines() {
    ShowFieldLines(0);
}

bool Default_Script::StageHolds(std::size_t) {
    return FieldsDone(kFieldDone, kFieldDone);
}

void Default_Script::StageDone(std::size_t) {
    Report(kLevelScore);
}

FW_REGISTER(Default_Script, "Default_Script") {
    r.base<Field_Script>();
}
