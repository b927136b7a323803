/*
 * Gives level scripts a shared objective over the wheat and corn fields. The two check flags steer
 * the scene check, the line count, the shown lines and the progress test alike, so these must
 * treat the flags the same way. InitializeFields() ignores them and sets whichever fields exist.
 */
#include "gameplay/objectives/field_script.h"

#include "gameplay/fields/field_manager.h"
#include "platform/core/register.h"

void Field_Script::InitializeFields() {
    if (Field_Manager* wheat = _wheatField.get()) wheat->SetStatus(_wheatCropStatus);
    if (Field_Manager* corn = _cornField.get()) corn->SetStatus(_cornCropStatus);
}

void Field_Script::CheckScene() const {
    Level_Script::CheckScene();
    if (checkWheat && !_wheatField) Fault("_wheatField: missing (checkWheat is set)");
    if (checkCorn && !_cornField) Fault("_cornField: missing (checkCorn is set)");
    if (!checkWheat && !checkCorn) Fault("checkWheat, checkCorn: neither field is watched");
}

std::size_t Field_Script::FieldLineCount(std::size_t first) const {
    // With `first` 1 and both fields watched this gives 3: index 0 for the caller's own line, 1
    // for wheat and 2 for corn.
    return first + (checkWheat && checkCorn ? 2 : 1);
}

bool Field_Script::FieldsDone(float wheatAt, float cornAt) const {
    // Without this guard both halves of the test below would be true and the stage would count as
    // done with nothing watched.
    if (!checkWheat && !checkCorn) return false;
    const auto reached = [](const fw::Ref<Field_Manager>& field, float at) {
        const Field_Manager* f = field.get();
        // A watched field that is missing counts as not reached, so the objective stays open.
        return f && f->CurrentProgress >= at;
    };
    // With just wheat watched, progress 75 against 71.2 is enough, whatever the corn field shows.
    return (!checkWheat || reached(_wheatField, wheatAt)) &&
           (!checkCorn || reached(_cornField, cornAt));
}

void Field_Script::ShowFieldLines(std::size_t first) {
    if (checkWheat) ShowLine(first, 0);
    if (checkCorn) {
        if (checkWheat)
            ShowLine(first + 1, 1);
        else
            ShowLine(first, 0);
    }
}

FW_REGISTER(Field_Script, "Field_Script") {
    r.base<Level_Script>();
    r.field("checkWheat", &Field_Script::checkWheat);
    r.field("_wheatCropStatus", &Field_Script::_wheatCropStatus);
    r.field("_wheatField", &Field_Script::_wheatField);
    r.field("checkCorn", &Field_Script::checkCorn);
    r.field("_cornCropStatus", &Field_Script::_cornCropStatus);
    r.field("_cornField", &Field_Script::_cornField);
    r.op("InitializeFields", &Field_Script::InitializeFields);
}
