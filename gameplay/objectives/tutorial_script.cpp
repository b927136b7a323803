/*
 * Guides the player through gate, vehicle, implement and destination, each step swapping the hint
 * of the finished stage for the next one. The field stage is tested in parallel and can end the
 * level before the others are done.
 */
#include "gameplay/objectives/tutorial_script.h"

#include "gameplay/machinery/farming_machinery.h"
#include "platform/core/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/register.h"

void Tutorial_Script::CheckScene() const {
    Field_Script::CheckScene();
    NeedLines(5);
    NeedActivity(0, "Animator");
    for (std::size_t i = 1; i <= 3; ++i) NeedActivity(i, "CutsceneActivity");
    NeedActivity(4, "DetectTriggerTag");
    // Stage 1 reads the controller and stage 2 the machinery, so both must sit on the same
    // vehicle.
    NeedVehicle(1, {"VehicleController", "FarmingMachinery"});
}

void Tutorial_Script::ShowStartLines() {
    Hint(1, true);
    ShowLine(0, 0);
}

bool Tutorial_Script::StageHolds(std::size_t k) {
    switch (k) {
        case 0: {
            fw::GameObject* gate = Activity(0);
            fw::Animator* a = gate ? gate->getComponent<fw::Animator>() : nullptr;
            // The parameter is checked first, so an animator without this bool simply leaves the
            // stage open.
            return a && a->HasParameter(kOpenBool) && a->GetBool(kOpenBool);
        }
        case 1:
            return Drives(1);
        case 2: {
            fw::GameObject* v = Vehicle(1);
            const FarmingMachinery* m = v ? v->getComponent<FarmingMachinery>() : nullptr;
            return m && m->isReady;
        }
        case 3:
            return Reached(4);
        default:
            return FieldsDone(kFieldDone, kFieldDone);
    }
}

void Tutorial_Script::StageDone(std::size_t k) {
    if (k < 4) ShowLine(k + 1, 0);
    PayBonus(kBonus);
    switch (k) {
        case 0:
            Hint(1, false);
            Hint(2, true);
            break;
        case 1:
            Hint(2, false);
            Hint(3, true);
            break;
        case 2:
            Hint(3, false);
            Show(4);
            break;
        case 3:
            break;
        default:
            Report(kLevelScore);
            break;
    }
}

FW_REGISTER(Tutorial_Script, "Tutorial_Script") {
    r.base<Field_Script>();
}
