/*
 * Asks for one particular implement first and then for work on the fields. Stage 0 compares the
 * current machine's type with `_machineType`; stage 1 uses the field test of Field_Script, with
 * its lines starting at index 1.
 */
#include "gameplay/objectives/l1_script.h"

#include <string>

#include "gameplay/machinery/farming_machinery.h"
#include "platform/core/register.h"

namespace {

std::string machineName(MachineType type) {
    const auto names = fwEnumNames(type);
    const auto value = static_cast<std::int32_t>(type);
    // Values without a name come out as digits, so the fault text can be built for a bad scene
    // value.
    if (value >= 0 && static_cast<std::size_t>(value) < names.size())
        return names[static_cast<std::size_t>(value)];
    return std::to_string(value);
}

}  // namespace

void L1_Script::CheckScene() const {
    Field_Script::CheckScene();
    NeedLines(FieldLineCount(1));
    if (isImplement(_machineType))
        NeedTool(static_cast<std::size_t>(_machineType) - 2);
    else
        Fault("_machineType: " + machineName(_machineType) + " is not an implement");
    if (checkCorn) NeedActivity(0);
}

void L1_Script::ShowStartLines() {
    // Signed on purpose: a harvester gives 0 - 2 = -2, which the next test rejects.
    const auto tool = static_cast<std::int32_t>(_machineType) - 2;
    if (tool >= 0) HighlightTool(static_cast<std::size_t>(tool));
    ShowLine(0, 0);
}

bool L1_Script::StageHolds(std::size_t k) {
    if (k == 0) {
        const FarmingMachinery* m = CurrentMachinery();
        // A drop turns the type back to Tractor, so the implement must be mounted when this is
        // tested.
        return m && m->_machineType == _machineType;
    }
    // Runs at each test of stage 1, before the result is known.
    if (checkCorn) Show(0);
    return FieldsDone(kFieldDone, kFieldDone);
}

void L1_Script::StageDone(std::size_t k) {
    PayBonus(kBonus);
    if (k == 0)
        ShowFieldLines(1);
    else
        Report(kLevelScore);
}

FW_REGISTER(L1_Script, "L1_Script") {
    r.base<Field_Script>();
    r.field("_machineType", &L1_Script::_machineType);
}
