/*
 * Sets up a gameplay scene and then serves as the point through which triggers and scripts change
 * it. onCreate reads the class-wide level index, shows that level's environment and light, finds
 * the camera and gives control to the first vehicle. Banners and the level end run as routines
 * spread over time, while the other operations finish within the call. The level index outlives
 * the scene, which is how Load_level and Next pass their choice to the manager of the scene they
 * load.
 */
#include "gameplay/level/level_manager.h"

#include <string>

#include "gameplay/guidance/directional_arrow.h"
#include "gameplay/level/level_table.h"
#include "platform/core/binding.h"
#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/render/render_settings.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "presentation/effects/look_at_camera.h"
#include "presentation/hud/image_fader.h"
#include "presentation/hud/objective_banner.h"

namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for stray bytes).
std::size_t utf8Length(unsigned char lead) {
    // Tested from the highest range down: 0xF0 gives 4, 0xE2 gives 3, 0xC3 gives 2. Continuation
    // bytes (0x80 to 0xBF) fall through to 1, so a loop using this always advances.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

// Uses the registered manager, else searches the world, which covers calls made before onCreate.
// The result can be empty, so callers must test it.
fw::Ref<Level_Manager> Level_Manager::instance() {
    if (_instance) return _instance;
    fw::World* world = fw::World::currentOrNull();
    if (!world) return {};
    _instance = world->findObjectOfType<Level_Manager>();
    return _instance;
}

// Runs during static initialisation, so bundled() must not depend on statics of other files being
// ready. onCreate replaces the value with the active table's count.
std::int32_t Level_Manager::Total_Levels = LevelTable::bundled().count();

void Level_Manager::onCreate() {
    if (!_instance) _instance = this;
    Total_Levels = LevelTable::active().count();
    // The hook captures nothing and asks instance() on each call, so it never keeps a pointer to a
    // manager that has been destroyed.
    LookAtCamera::playerCameraSource = [] {
        fw::Ref<Level_Manager> m = instance();
        return m ? m->_playerCamera.get() : nullptr;
    };
    // Problems are only logged; the steps below run anyway and tolerate the missing entries.
    reportBadInput();

    // Both are class-wide and would otherwise carry over from the previous scene.
    vehicle = 0;
    time = 0;
    if (fw::GameObject* first = vehicleAt(0)) {
        player = first;
        first->setActive(true);
    }
    // At most one environment stays visible; a level index outside the list hides them all.
    for (std::size_t i = 0; i < env_Objects.size(); ++i)
        show(env_Objects[i].EnvObject, static_cast<std::int32_t>(i) == levels);
    applyLighting();
    if (fw::GameObject* rig = playerCamera.get()) {
        fw::Camera* cam = rig->getComponent<fw::Camera>();
        // During the scene load the rig's children may not be active in the hierarchy yet.
        if (!cam) cam = rig->getComponentInChildren<fw::Camera>(true);
        _playerCamera = cam;
    }
    // An empty list has already been reported, so the call is skipped to avoid a second error.
    if (!playerVehicles.empty()) CycleVehicles(vehicle);
    Load_CanvasPrefabs();
}

void Level_Manager::onDestroy() {
    // Only the registered manager clears the handle; another one being destroyed leaves it alone.
    if (_instance.get() == this) _instance.reset();
}

void Level_Manager::error(const std::string& what) const {
    const fw::Scene* scene = gameObject().scene();
    const std::string where = (scene ? scene->name() + "/" : std::string()) + gameObject().path();
    world().log().error("Level_Manager '" + where + "': " + what);
}

void Level_Manager::reportBadInput() {
    // The negative test must come first: cast to size_t, -1 would become a huge number. With 5
    // entries, level 5 is the first index reported.
    if (levels < 0 || static_cast<std::size_t>(levels) >= env_Objects.size())
        error("env_Objects[" + std::to_string(levels) + "]: missing entry");
    for (std::size_t i = 0; i < env_Objects.size(); ++i)
        if (!env_Objects[i].EnvObject)
            error("env_Objects[" + std::to_string(i) + "]: missing EnvObject");
    // Walks the required slots rather than the list, so a list that is too short is reported slot
    // by slot. The size test guards the read after it.
    for (std::size_t i = 0; i < kToolSlots; ++i)
        if (i >= playerTools.size() || !playerTools[i])
            error("playerTools[" + std::to_string(i) + "]: missing entry");
    if (playerVehicles.empty()) error("playerVehicles: empty");
    for (std::size_t i = 0; i < playerVehicles.size(); ++i) {
        const std::string at = "playerVehicles[" + std::to_string(i) + "]: ";
        if (!playerVehicles[i])
            error(at + "missing object");
        else if (!playerVehicles[i]->getComponent<fw::VehicleController>())
            error(at + "no VehicleController");
    }
}

void Level_Manager::applyLighting() {
    // The bad index was only logged, so it is tested again here; the ambient colours then keep
    // their former values.
    if (levels < 0 || static_cast<std::size_t>(levels) >= env_Objects.size()) return;
    const LightSettings& mine = env_Objects[static_cast<std::size_t>(levels)].light_setting;
    // The colours go both to the class-wide copies and to the render settings.
    ambientSkyColor = mine.SkyColor;
    ambientEquatorColor = mine.EquatorColor;
    ambientGroundColor = mine.GroundColor;
    fw::RenderSettings::ambientSkyColor = mine.SkyColor;
    fw::RenderSettings::ambientEquatorColor = mine.EquatorColor;
    fw::RenderSettings::ambientGroundColor = mine.GroundColor;
    // Levels may share a sun: switch the others off first so a shared one ends up on.
    for (const Level_Objects& level : env_Objects)
        if (level.light_setting.DirectionalLight != mine.DirectionalLight)
            show(level.light_setting.DirectionalLight, false);
    show(mine.DirectionalLight, true);
}

fw::GameObject* Level_Manager::vehicleAt(std::int32_t i) const {
    // Null stands for an index out of range as well as for an empty entry, so callers need one
    // test for both.
    if (i < 0 || static_cast<std::size_t>(i) >= playerVehicles.size()) return nullptr;
    return playerVehicles[static_cast<std::size_t>(i)].get();
}

void Level_Manager::showHud(bool on) const {
    // Slot 0 of playerUI is the HUD; slot 1 is the canvas for damage numbers.
    if (!playerUI.empty()) show(playerUI[0], on);
}

void Level_Manager::show(const fw::ObjectRef& o, bool on) {
    // Empty handles are skipped, which lets callers pass optional objects without testing them.
    if (fw::GameObject* g = o.get()) g->setActive(on);
}

// --- level end ---

void Level_Manager::LevelEnd(std::int32_t Score, bool complete, std::int32_t failScenerio) {
    // Returns at once; the outcome is reported later by the routine. Each call starts its own
    // routine, so two calls report twice.
    startRoutine(LevelEndRoutine(Score, complete, failScenerio), "LevelEndRoutine");
}

fw::Routine Level_Manager::LevelEndRoutine(std::int32_t Score, bool complete,
                                           std::int32_t failScenerio) {
    co_await fw::wait::seconds(kLevelEndDelay);
    // An unset hook and a hook that returns false are treated alike: the error is logged and the
    // outcome is not sent again.
    if (!reportOutcome || !reportOutcome(Score, complete, failScenerio))
        error("LevelEnd: no Level_Changer");
}

// --- banners ---

void Level_Manager::setBannerText(const UI_Banner& b, const std::string& text) {
    if (fw::Text* t = b.msg.get()) t->text = text;
}

void Level_Manager::ShowObjective_Banner(std::string str) {
    // The text is set before the banner is shown, so the previous text does not appear first.
    setBannerText(ObjBanner, str);
    show(ObjBanner.banner, true);
}

void Level_Manager::ShowTutorial_Banner(std::string str) {
    setBannerText(TutorialBanner, str);
    show(TutorialBanner.banner, true);
}

void Level_Manager::ShowUI_Banners(std::string obj, std::string tutorial, std::string message) {
    // UI_updated is true once a banner sequence has run to its end, so cutting off a running one
    // plays no sound.
    if (UI_updated && audio) audio->PlayButtonSound("TaskComplete");
    UI_updated = false;
    // The old sequence is stopped before the banners are hidden; otherwise it could show them
    // again at its next step.
    stopRoutine(banner_);
    show(ObjBanner.banner, false);
    show(TutorialBanner.banner, false);
    banner_ = startRoutine(
        BannerRoutine(std::move(obj), std::move(tutorial), std::move(message), kBannerStep),
        "BannerRoutine");
}

fw::Routine Level_Manager::BannerRoutine(std::string obj, std::string tutorial, std::string message,
                                         double d) {
    // Each non-empty string adds a stage: the objective is typed out, the tutorial replaces it,
    // and a message closes both banners. The message's text is not put on a banner here. With an
    // objective alone, the banner stays up and the HUD stays hidden, since only the later stages
    // bring the HUD back.
    if (!obj.empty()) {
        showHud(false);
        if (fw::GameObject* b = ObjBanner.banner.get())
            if (ObjectiveBanner* ob = b->getComponent<ObjectiveBanner>()) ob->timerDisable = false;
        setBannerText(ObjBanner, "");
        show(ObjBanner.banner, true);
        std::string typed;
        for (std::size_t i = 0; i < obj.size();) {
            // Whole characters are added, so the banner never holds half of one: a two-byte letter
            // appears in a single step. If the last sequence is cut short, substr takes what is
            // left and the loop ends.
            const std::size_t n = utf8Length(static_cast<unsigned char>(obj[i]));
            typed += obj.substr(i, n);
            i += n;
            setBannerText(ObjBanner, typed);
            if (audio) audio->PlayButtonSound("Typing");
            co_await fw::wait::seconds(kTypingInterval);
        }
        // The hold depends on what follows: with d = 5, the typed objective stays 5 seconds before
        // a tutorial but 4 before a message. With neither, there is no wait.
        if (!tutorial.empty())
            co_await fw::wait::seconds(d);
        else if (!message.empty())
            co_await fw::wait::seconds(d - 1);
    }
    if (!tutorial.empty()) {
        showHud(true);
        show(ObjBanner.banner, false);
        ShowTutorial_Banner(tutorial);
        if (!message.empty()) co_await fw::wait::seconds(d - 1);
    }
    if (!message.empty()) {
        showHud(true);
        show(ObjBanner.banner, false);
        show(TutorialBanner.banner, false);
    }
    // Reached only when the sequence was not stopped, which is what ShowUI_Banners tests next
    // time.
    UI_updated = true;
}

// --- fades ---

void Level_Manager::FadeIn() {
    // A missing FadeImg and one without an ImageFader both leave f null and log the same error.
    // The other two fades work alike.
    if (ImageFader* f = FadeImg ? FadeImg->getComponent<ImageFader>() : nullptr)
        f->StartFadeIn();
    else
        error("FadeImg: no ImageFader");
}

void Level_Manager::FadeOut() {
    if (ImageFader* f = FadeImg ? FadeImg->getComponent<ImageFader>() : nullptr)
        f->StartFadeOut();
    else
        error("FadeImg: no ImageFader");
}

void Level_Manager::FadeInOut() {
    if (ImageFader* f = FadeImg ? FadeImg->getComponent<ImageFader>() : nullptr)
        f->StartFadeIn_Out();
    else
        error("FadeImg: no ImageFader");
}

// --- vehicles ---

void Level_Manager::CycleVehicles(std::int32_t _vehicle) {
    // Hands over the camera and the controls but shows or hides no vehicle, unlike the overload
    // without an argument. On a bad index it returns before anything changes, so the current
    // vehicle stays in charge.
    fw::GameObject* target = vehicleAt(_vehicle);
    if (!target) {
        error("CycleVehicles: no playerVehicles[" + std::to_string(_vehicle) + "]");
        return;
    }
    vehicle = _vehicle;
    if (fw::GameObject* rig = playerCamera.get())
        if (fw::FollowCamera* follow = rig->getComponentInParent<fw::FollowCamera>())
            follow->setTarget(target);
    // Every controller is written, not just the old and new ones, so the others lose control
    // whatever state they were in.
    for (std::size_t i = 0; i < playerVehicles.size(); ++i)
        if (fw::GameObject* v = playerVehicles[i].get())
            if (auto* control = v->getComponent<fw::VehicleController>())
                control->canControl = static_cast<std::int32_t>(i) == _vehicle;
}

void Level_Manager::CycleVehicles() {
    if (playerVehicles.empty()) {
        error("CycleVehicles: playerVehicles is empty");
        return;
    }
    const auto count = static_cast<std::int32_t>(playerVehicles.size());
    // Steps to the next vehicle and shows only that one; the camera target and canControl are not
    // touched.
    vehicle += 1;
    // With 3 vehicles, index 2 becomes 3 and wraps to 0.
    if (vehicle >= count) vehicle -= count;
    // Catches a class-wide index that did not fit this list: with 3 vehicles, 7 becomes 8, then 5,
    // and is set to 0.
    if (vehicle < 0 || vehicle >= count) vehicle = 0;
    for (std::size_t i = 0; i < playerVehicles.size(); ++i)
        show(playerVehicles[i], static_cast<std::int32_t>(i) == vehicle);
}

void Level_Manager::CycleVehiclesOp(fw::Value index) {
    // One operation name serves both overloads: no argument means step to the next vehicle, a
    // number selects one. A value that cannot be read as an index is logged and switches nothing.
    if (index.isNone()) {
        CycleVehicles();
        return;
    }
    std::int32_t i = 0;
    if (!fw::Codec<std::int32_t>::from(index, i)) {
        error("CycleVehicles: not a vehicle index: " + fw::toDisplay(index));
        return;
    }
    CycleVehicles(i);
}

void Level_Manager::ActivateMachine() {
    // The message goes by name, so the manager need not know which component on the vehicle
    // handles it.
    if (fw::GameObject* v = vehicleAt(vehicle))
        v->sendMessage("ChangeMachineStatus", {}, true);
    else
        error("ActivateMachine: no playerVehicles[" + std::to_string(vehicle) + "]");
}

// --- arrows ---

void Level_Manager::UpdateDirectionalArrow(fw::ObjectRef target) {
    // UpdateTarget also shows the arrow, so this undoes DisableDirectionalArrow.
    for (const fw::Ref<DirectionalArrow>& arrow : directionalArrow)
        if (DirectionalArrow* a = arrow.get()) a->UpdateTarget(target);
}

void Level_Manager::DisableDirectionalArrow() {
    // The arrows keep their old target while hidden.
    for (const fw::Ref<DirectionalArrow>& arrow : directionalArrow)
        if (DirectionalArrow* a = arrow.get()) a->gameObject().setActive(false);
}

// --- damage numbers and kills ---

void Level_Manager::Load_CanvasPrefabs() {
    // Once the copy exists, further calls do nothing, so scripts may call this again.
    if (_hitpoint_Canvas) return;
    fw::GameObject* canvas = playerUI.size() > 1 ? playerUI[1].get() : nullptr;
    if (!hitpoint_Canvas || !canvas) return;
    fw::GameObject& copy = world().instantiate(*hitpoint_Canvas, canvas);
    // This copy stays hidden for good and serves as the template for each damage number.
    copy.setActive(false);
    _hitpoint_Canvas = copy.ref();
}

void Level_Manager::ShowDamageOnCanvas(std::int32_t damage, fw::Vec3 hitpoint) {
    fw::GameObject* prefab = _hitpoint_Canvas.get();
    fw::GameObject* canvas = playerUI.size() > 1 ? playerUI[1].get() : nullptr;
    fw::Camera* cam = _playerCamera.get();
    if (!prefab || !canvas || !cam) {
        error("ShowDamageOnCanvas: needs hitpoint_Canvas, playerUI[1] and a camera");
        return;
    }
    // The world point becomes a screen position; its depth is dropped below by setting z to 0.
    const fw::Vec3 screen = cam->WorldToScreenPoint(hitpoint);
    fw::GameObject& copy = world().instantiate(*prefab, canvas);
    copy.transform().setPosition({screen.x, screen.y, 0});
    copy.transform().setRotation(prefab->transform().rotation());
    // A copy of the hidden template starts hidden, so it is activated before it is told to show
    // the number.
    copy.setActive(true);
    copy.sendMessage("Show", fw::Value(static_cast<std::int64_t>(damage)), true);
}

void Level_Manager::Add_Kill(EnemyType enemyType) {
    // Kinds share counters: a Crusier and a BattleShip give ShipsDestroyed 2, and Cannons count as
    // tanks. Transport is accepted but counted nowhere.
    switch (enemyType) {
        case EnemyType::BattleShip:
        case EnemyType::Crusier:
            ++ShipsDestroyed;
            break;
        case EnemyType::Tank:
        case EnemyType::Cannons:
            ++TanksDestroyed;
            break;
        case EnemyType::AircraftCarrier:
            ++AircraftCarrierDestroyed;
            break;
        case EnemyType::OilTankers:
            ++OilTankersDestroyed;
            break;
        case EnemyType::Transport:
            break;
    }
}

// --- scene changes ---

void Level_Manager::Load_level(std::int32_t level) {
    // Must be set before the load, because the new scene's manager reads it in onCreate.
    levels = level;
    world().loadScene(kCityScene);
}

void Level_Manager::Next() {
    // Runs through levels 0 to 4 and wraps: 3 gives 4, and 4 gives 0. The limit is this fixed 4,
    // not Total_Levels.
    levels = levels + 1 > 4 ? 0 : levels + 1;
    world().log().info(std::to_string(levels));
    world().loadScene(kTractorScene);
}

FW_REGISTER(Level_Manager, "Level_Manager") {
    // Static entries belong to the class and are shared by all managers; the fields further down
    // belong to one object.
    r.staticField("Total_Levels", &Level_Manager::Total_Levels);
    r.staticField("levels", &Level_Manager::levels);
    r.classState("reportOutcome", &Level_Manager::reportOutcome);
    r.staticField("vehicle", &Level_Manager::vehicle);
    r.staticField("character", &Level_Manager::character);
    r.staticField("weapons", &Level_Manager::weapons);
    r.staticField("time", &Level_Manager::time);
    r.staticField("levelslection", &Level_Manager::levelslection);
    r.staticField("isSound_Disable", &Level_Manager::isSound_Disable);
    r.staticField("money", &Level_Manager::money);
    r.staticField("rateus", &Level_Manager::rateus);
    r.staticField("isRated", &Level_Manager::isRated);
    r.staticField("_instance", &Level_Manager::_instance);
    r.staticField("ambientSkyColor", &Level_Manager::ambientSkyColor);
    r.staticField("ambientEquatorColor", &Level_Manager::ambientEquatorColor);
    r.staticField("ambientGroundColor", &Level_Manager::ambientGroundColor);

    r.field("playerVehicles", &Level_Manager::playerVehicles);
    r.field("player", &Level_Manager::player);
    r.field("playerCamera", &Level_Manager::playerCamera);
    r.field("_playerCamera", &Level_Manager::_playerCamera);
    r.field("playerUI", &Level_Manager::playerUI);
    r.field("playerTools", &Level_Manager::playerTools);
    r.field("Elemental", &Level_Manager::Elemental);
    r.field("env_Objects", &Level_Manager::env_Objects);
    r.field("hitpoint_Canvas", &Level_Manager::hitpoint_Canvas);
    r.field("_hitpoint_Canvas", &Level_Manager::_hitpoint_Canvas);
    r.field("ObjBanner", &Level_Manager::ObjBanner);
    r.field("TutorialBanner", &Level_Manager::TutorialBanner);
    r.field("UI_updated", &Level_Manager::UI_updated);
    r.field("FadeImg", &Level_Manager::FadeImg);
    r.field("directionalArrow", &Level_Manager::directionalArrow);
    r.field("audio", &Level_Manager::audio);
    r.field("ShipsDestroyed", &Level_Manager::ShipsDestroyed);
    r.field("TanksDestroyed", &Level_Manager::TanksDestroyed);
    r.field("AircraftCarrierDestroyed", &Level_Manager::AircraftCarrierDestroyed);
    r.field("OilTankersDestroyed", &Level_Manager::OilTankersDestroyed);
    r.field("LevelNo", &Level_Manager::LevelNo);

    r.op("LevelEnd", &Level_Manager::LevelEnd);
    r.routine("LevelEndRoutine", &Level_Manager::LevelEndRoutine);
    r.op("ShowUI_Banners", &Level_Manager::ShowUI_Banners);
    r.op("ShowObjective_Banner", &Level_Manager::ShowObjective_Banner);
    r.op("ShowTutorial_Banner", &Level_Manager::ShowTutorial_Banner);
    r.op("FadeIn", &Level_Manager::FadeIn);
    r.op("FadeOut", &Level_Manager::FadeOut);
    r.op("FadeInOut", &Level_Manager::FadeInOut);
    // Bound to the wrapper because CycleVehicles is overloaded and one name can carry only one
    // function.
    r.op("CycleVehicles", &Level_Manager::CycleVehiclesOp);
    r.op("ActivateMachine", &Level_Manager::ActivateMachine);
    r.op("UpdateDirectionalArrow", &Level_Manager::UpdateDirectionalArrow);
    r.op("DisableDirectionalArrow", &Level_Manager::DisableDirectionalArrow);
    r.op("ShowDamageOnCanvas", &Level_Manager::ShowDamageOnCanvas);
    r.op("Add_Kill", &Level_Manager::Add_Kill);
    r.op("Load_CanvasPrefabs", &Level_Manager::Load_CanvasPrefabs);
    r.op("Load_level", &Level_Manager::Load_level);
    r.op("Next", &Level_Manager::Next);
}
