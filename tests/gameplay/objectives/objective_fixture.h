#pragma once
// A gameplay world built in code for the level scripts: a level manager with three vehicles
// (0 the tractor, 1 the wheat harvester, 2 the corn harvester, each with the vehicle kit's
// controller and a FarmingMachinery) and the six world implements, the HUD with two banners,
// optionally the outcome controller, a wheat and a corn field of real tiles, and activity
// objects: hints (CutsceneActivity on an animator with "ScaleInOut"), destinations
// (DetectTriggerTag, inactive) and plain objects. Play runs at time scale 1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/fields/crop_entity.h"
#include "gameplay/fields/field_manager.h"
#include "gameplay/guidance/detect_trigger_tag.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/machinery/farming_machinery.h"
#include "gameplay/machinery/farming_machinery_part.h"
#include "gameplay/objectives/field_script.h"
#include "gameplay/outcome/level_changer.h"
#include "platform/core/anim/animator.h"
#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "platform/vehicle/vehicle_controller.h"
#include "presentation/effects/cutscene_activity.h"
#include "presentation/hud/vhud_controller.h"

namespace objectives_test {

class ObjectiveTest : public ::testing::Test {
  public:
    fw::World world;
    Level_Manager* manager = nullptr;
    vHUDController* hud = nullptr;
    Level_Changer* changer = nullptr;
    Field_Manager* wheat = nullptr;
    Field_Manager* corn = nullptr;
    std::vector<fw::GameObject*> vehicles;
    std::vector<fw::GameObject*> tools;  // By machine type − 2.

    static constexpr int kLevel = 3;  // Reward 500; no field shortcut on this level.

    ObjectiveTest() { fw::restoreClassState(); }
    ~ObjectiveTest() override { fw::restoreClassState(); }

    // The scene around the script; `withChanger` adds the outcome controller.
    void buildScene(bool withChanger = false, int tilesPerField = 40) {
        Level_Manager::levels = kLevel;
        wheat = &field("WheatField", FarmType::Wheat, tilesPerField);
        corn = &field("CornField", FarmType::Corn, tilesPerField);
        buildHud();
        fw::GameObject& lm = inactive("LevelManager");
        manager = &lm.addComponent<Level_Manager>();
        const std::vector<std::pair<std::string, MachineType>> kinds = {
            {"Tractor", MachineType::Tractor},
            {"WheatHarvester", MachineType::Harvestor_Wheat},
            {"CornHarvester", MachineType::Harvestor_Corn}};
        for (const auto& [name, type] : kinds) {
            fw::GameObject& v = world.createObject(name);
            v.addComponent<fw::VehicleController>();
            v.addComponent<FarmingMachinery>()._machineType = type;
            vehicles.push_back(&v);
            manager->playerVehicles.push_back(v.ref());
        }
        for (int t = 2; t <= 7; ++t) {
            fw::GameObject& tool = world.createObject("Tool" + std::to_string(t));
            auto& part = tool.addComponent<FarmingMachineryPart>();
            part._machineryPart = static_cast<MachineType>(t);
            fw::GameObject& glow = world.createObject("Particle", &tool);
            glow.setActive(false);
            part._particle = glow.ref();
            tools.push_back(&tool);
            manager->playerTools.push_back(tool.ref());
        }
        lm.setActive(true);
        if (withChanger)
            changer = &world.createObject("LevelChanger").addComponent<Level_Changer>();
    }

    // Script of type T with its fields watched as given; `setup` runs before it is created.
    template <class T, class Setup>
    T& script(Setup setup) {
        fw::GameObject& o = inactive("Script");
        T& s = o.template addComponent<T>();
        s.parent = manager;
        if constexpr (std::is_base_of_v<Field_Script, T>) {
            s._wheatField = wheat;
            s._cornField = corn;
        }
        setup(s);
        o.setActive(true);
        world.frame();
        world.setTimeScale(1);  // The outcome controller holds play at its start.
        return s;
    }

    fw::GameObject& hintObject(const std::string& name) {
        fw::GameObject& o = inactive(name);
        auto& a = o.addComponent<fw::Animator>();
        a.parameters = {{"ScaleInOut", fw::AnimatorParameterType::Bool},
                        {"open", fw::AnimatorParameterType::Bool}};
        o.addComponent<CutsceneActivity>().atStart = false;
        o.setActive(true);
        return o;
    }
    fw::GameObject& destination(const std::string& name) {
        fw::GameObject& o = inactive(name);
        o.addComponent<DetectTriggerTag>();
        return o;
    }
    fw::GameObject& inactive(const std::string& name) {
        fw::GameObject& o = world.createObject(name);
        o.setActive(false);
        return o;
    }

    static bool hintOn(const fw::GameObject& o) {
        return o.getComponent<fw::Animator>()->GetBool("ScaleInOut");
    }
    static void reach(fw::GameObject& d) { d.getComponent<DetectTriggerTag>()->done = true; }
    static bool highlighted(const fw::GameObject& tool) {
        return tool.transform().children()[0]->activeSelf();
    }

    // Frames until game time has gone `seconds` further, or until play is stopped (the
    // outcome stops it).
    void run(double seconds) {
        const double end = world.time().time + seconds;
        while (world.time().time < end && world.time().timeScale > 0) world.frame();
    }
    // Past the field set-up and the banner slide-in.
    void settle() { run(1.5); }

    std::string banner(std::size_t i) const { return hud->banners[i].msg->text; }

    // Changes `n` more tiles of the field.
    static void work(Field_Manager& f, int n) {
        int left = n;
        for (fw::GameObject* t : f.transform().children()) {
            if (left == 0) break;
            auto* tile = t->getComponent<Crop_Entity>();
            if (!tile || tile->Interacted) continue;
            tile->ChangeCondition();
            --left;
        }
        ASSERT_EQ(left, 0) << "not enough tiles left on " << f.gameObject().name();
    }

    void drive(std::size_t i) { manager->CycleVehicles(static_cast<std::int32_t>(i)); }
    FarmingMachinery& machinery(std::size_t i) {
        return *vehicles[i]->getComponent<FarmingMachinery>();
    }

    int money() { return world.prefs().getInt("money", 0); }
    std::size_t completions(std::size_t from = 0) const {
        std::size_t n = 0;
        const auto& lines = world.log().lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].text == "Level Complete Called") ++n;
        return n;
    }

  private:
    Field_Manager& field(const std::string& name, FarmType farm, int tiles) {
        fw::GameObject& root = inactive(name);
        auto& f = root.addComponent<Field_Manager>();
        f.farmType = farm;
        for (int i = 0; i < tiles; ++i) {
            fw::GameObject& tile = world.createObject("Tile_" + std::to_string(i), &root);
            tile.addComponent<Crop_Entity>();
        }
        root.setActive(true);
        return f;
    }

    void buildHud() {
        fw::GameObject& o = inactive("HUD");
        hud = &o.addComponent<vHUDController>();
        for (int i = 0; i < 2; ++i) {
            fw::GameObject& b = world.createObject("Banner" + std::to_string(i), &o);
            auto& a = b.addComponent<fw::Animator>();
            a.parameters = {{"Animate", fw::AnimatorParameterType::Bool}};
            Message m;
            m.msg = &b.addComponent<fw::Text>();
            m.anim = &a;
            hud->banners.push_back(m);
        }
        o.setActive(true);
    }
};

}  // namespace objectives_test
