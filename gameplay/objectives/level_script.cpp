/*
 * Runs a level as an ordered list of flagged stages. Each unpaused frame finds the first open
 * stage, asks the derived class through StageHolds whether it is met, and on success sets the flag
 * before calling StageDone. Derived scripts reach activities, vehicles and tools through lookups
 * that return null for absent pieces, which turns tests false and skips effects. Bonuses go to
 * Level_Changer, while completion goes once to the level manager.
 */
#include "gameplay/objectives/level_script.h"

#include <string>

#include "gameplay/guidance/detect_trigger_tag.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/machinery/farming_machinery.h"
#include "gameplay/outcome/level_changer.h"
#include "platform/core/anim/animator.h"
#include "platform/core/register.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/vehicle/vehicle_controller.h"
#include "presentation/effects/cutscene_activity.h"
#include "presentation/hud/vhud_controller.h"

namespace {

// A type name the registry does not know reads the same as an absent component.
bool has(const fw::GameObject& object, const char* component) {
    const fw::TypeInfo* type = fw::Registry::get().find(component);
    return type && object.getComponent(*type);
}

}  // namespace

void Level_Script::onStart() {
    invoke("InitializeFields", kFieldSetupDelay);
    CheckScene();
    CoverStages();
    ShowStartLines();
}

void Level_Script::onUpdate() {
    // Level_Changer starts a level with the time scale at 0, so no stage is tested until the
    // player dismisses the opening dialog.
    if (world().time().timeScale <= 0) return;
    CoverStages();
    const std::size_t stages = StageCount();
    // Stages running alongside are stepped over, so they never hold up the sequence. With five
    // stages, only flag 0 set and stage 4 alongside, `current` becomes 1 and the loop below tests
    // stages 1 and 4.
    std::size_t current = 0;
    while (current < stages && (Objectives[current] || RunsAlongside(current))) ++current;
    // `current` is not advanced inside the loop, so finishing stage 1 opens stage 2 only in the
    // next frame. Completion reported by one stage stops the remaining tests.
    for (std::size_t k = 0; k < stages && !levelComplete; ++k) {
        if (Objectives[k] || (k != current && !RunsAlongside(k))) continue;
        if (!StageHolds(k)) continue;
        // The flag is set before the consequences run, so a stage cannot fire twice.
        Objectives[k] = true;
        StageDone(k);
    }
}

void Level_Script::CoverStages() {
    if (Objectives.size() < StageCount()) Objectives.resize(StageCount(), false);
}

void Level_Script::CheckScene() const {
    if (!Manager()) Fault("parent: missing and no Level_Manager in the scene");
}

void Level_Script::Fault(const std::string& what) const {
    const fw::Scene* scene = gameObject().scene();
    const std::string where = (scene ? scene->name() + "/" : std::string()) + gameObject().path();
    world().log().error(typeInfo().name + " '" + where + "': " + what);
}

void Level_Script::NeedLines(std::size_t count) const {
    // Counting starts at the present size, so only the absent lines are reported: 2 lines where 4
    // are needed gives faults for 2 and 3.
    for (std::size_t i = Objectives_Text.size(); i < count; ++i)
        Fault("Objectives_Text[" + std::to_string(i) + "]: missing");
}

void Level_Script::NeedActivity(std::size_t i, const char* component) const {
    const std::string at = "Activities[" + std::to_string(i) + "]: ";
    const fw::GameObject* a = Activity(i);
    if (!a)
        Fault(at + "missing" + (component ? std::string(" (needs a ") + component + ")" : ""));
    else if (component && !has(*a, component))
        Fault(at + "no " + component);
}

void Level_Script::NeedVehicle(std::size_t i, std::initializer_list<const char*> components) const {
    const std::string at = "parent.playerVehicles[" + std::to_string(i) + "]: ";
    const fw::GameObject* v = Vehicle(i);
    for (const char* c : components) {
        if (!v) {
            // One fault is enough for an absent vehicle; checking its other components would only
            // repeat it.
            Fault(at + "missing (needs a " + c + ")");
            return;
        }
        if (!has(*v, c)) Fault(at + "no " + c);
    }
}

void Level_Script::NeedTool(std::size_t i) const {
    const Level_Manager* m = Manager();
    // Without a manager nothing is reported here, since the base CheckScene already logs that
    // fault.
    if (m && !fw::refAt(m->playerTools, i).get())
        Fault("parent.playerTools[" + std::to_string(i) + "]: missing");
}

Level_Manager* Level_Script::Manager() const {
    if (Level_Manager* m = parent.get()) return m;
    return Level_Manager::instance().get();
}

fw::GameObject* Level_Script::Activity(std::size_t i) const {
    return fw::refAt(Activities, i).get();
}

fw::GameObject* Level_Script::Vehicle(std::size_t i) const {
    const Level_Manager* m = Manager();
    return m ? fw::refAt(m->playerVehicles, i).get() : nullptr;
}

FarmingMachinery* Level_Script::CurrentMachinery() const {
    // A negative index means no current vehicle and must be caught before the cast to an unsigned
    // type.
    if (Level_Manager::vehicle < 0) return nullptr;
    fw::GameObject* v = Vehicle(static_cast<std::size_t>(Level_Manager::vehicle));
    return v ? v->getComponent<FarmingMachinery>() : nullptr;
}

bool Level_Script::Drives(std::size_t i) const {
    fw::GameObject* v = Vehicle(i);
    const fw::VehicleController* c = v ? v->getComponent<fw::VehicleController>() : nullptr;
    return c && c->canControl;
}

bool Level_Script::HasTrolley(std::size_t i) const {
    fw::GameObject* a = Activity(i);
    const FarmingMachinery* m = a ? a->getComponent<FarmingMachinery>() : nullptr;
    return m && m->_machineType == MachineType::Trolly;
}

bool Level_Script::Reached(std::size_t i) const {
    fw::GameObject* a = Activity(i);
    const DetectTriggerTag* t = a ? a->getComponent<DetectTriggerTag>() : nullptr;
    return t && t->done;
}

void Level_Script::ShowLine(std::size_t line, int banner) {
    if (line < Objectives_Text.size()) ShowText(Objectives_Text[line], banner);
}

void Level_Script::ShowText(const std::string& text, int banner) {
    if (vHUDController* hud = vHUDController::instance().get()) hud->SetMessage(text, banner);
}

void Level_Script::ClearBanner(int banner) {
    if (vHUDController* hud = vHUDController::instance().get()) hud->ClearMessage(banner);
}

void Level_Script::Show(std::size_t i) {
    if (fw::GameObject* a = Activity(i)) a->setActive(true);
}

void Level_Script::Hint(std::size_t i, bool on) {
    fw::GameObject* a = Activity(i);
    CutsceneActivity* hint = a ? a->getComponent<CutsceneActivity>() : nullptr;
    if (!hint) return;
    if (on)
        hint->SetBool(kHint);
    else
        hint->ResetBool(kHint);
}

void Level_Script::HighlightTool(std::size_t i) {
    const Level_Manager* m = Manager();
    HighlightTool(m ? fw::refAt(m->playerTools, i).get() : nullptr);
}

void Level_Script::HighlightTool(fw::GameObject* tool) {
    if (tool) tool->sendMessage("EnableParticle");
}

void Level_Script::PayBonus(std::int32_t amount) {
    // The amount replaces `_score` rather than adding to it; the running coin balance is kept by
    // Level_Changer::UpdateScore.
    _score = amount;
    if (Level_Changer* changer = Level_Changer::instance().get()) changer->UpdateScore(_score);
}

void Level_Script::Report(std::int32_t score) {
    // Guards against a second LevelEnd, which would otherwise report the same level's end again.
    if (levelComplete) return;
    world().log().info("Level Complete Called");
    if (Level_Manager* m = Manager()) m->LevelEnd(score, true, -1);
    levelComplete = true;
}

FW_REGISTER(Level_Script, "Level_Script") {
    r.field("parent", &Level_Script::parent);
    r.field("levelComplete", &Level_Script::levelComplete);
    r.field("Objectives", &Level_Script::Objectives);
    r.field("Activities", &Level_Script::Activities);
    r.field("Objectives_Text", &Level_Script::Objectives_Text);
    r.field("_score", &Level_Script::_score);
}
