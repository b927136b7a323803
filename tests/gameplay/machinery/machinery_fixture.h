#pragma once
// A small farm built in code: a field of tiles in a row along +z (real Crop_Entity tiles with
// box colliders), a tractor (a vehicle body tagged "Tractor" with its implements on it, each
// with a work volume under its working part), the six implements lying in the world, the
// level manager that lists them, the HUD's machine indicators, the fader and the pulse cues.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gameplay/fields/crop_entity.h"
#include "gameplay/fields/field_manager.h"
#include "gameplay/guidance/detection_mine.h"
#include "gameplay/guidance/grow_and_shrink.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/machinery/farming_machinery.h"
#include "gameplay/machinery/farming_machinery_part.h"
#include "gameplay/machinery/farming_trigger.h"
#include "gameplay/machinery/tigger_objects.h"
#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/core/physics_components.h"
#include "platform/core/transform.h"
#include "platform/core/ui/image.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/vehicle/vehicle_controller.h"
#include "presentation/hud/image_fader.h"
#include "presentation/hud/vhud_controller.h"

namespace machinery_test {

constexpr double kStep = 1.0 / 60;
constexpr float kFieldZ = 20;  // First tile's z; tiles are 2 m apart.
constexpr std::array<MachineType, 6> kImplements{
    MachineType::Watering_Machine, MachineType::Spraying_Machine, MachineType::Plowing_Machine,
    MachineType::Plaining_Machine, MachineType::Seeding_Machine,  MachineType::Trolly};

class MachineryTest : public ::testing::Test {
  protected:
    fw::World world;
    Field_Manager* field = nullptr;
    fw::GameObject* tractor = nullptr;
    FarmingMachinery* machinery = nullptr;
    std::array<fw::GameObject*, 6> tools{};  // World implements, by type − 2.
    Level_Manager* level = nullptr;
    vHUDController* hud = nullptr;
    fw::Image* fadeImage = nullptr;
    DetectionMine* mine = nullptr;

    MachineryTest() {
        fw::restoreClassState();
        world.setFixedDeltaTime(kStep);
    }
    ~MachineryTest() override { fw::restoreClassState(); }

    // --- the field ---
    void buildField(int tiles, CropStatus status, FarmType farm = FarmType::Wheat) {
        fw::GameObject& root = world.createObject("Field");
        field = &root.addComponent<Field_Manager>();
        field->cropStatus = status;
        field->farmType = farm;
        for (int i = 0; i < tiles; ++i) {
            fw::GameObject& t = world.createObject("Tile_" + std::to_string(i), &root);
            t.transform().setPosition({0, 0, kFieldZ + 2.0f * static_cast<float>(i)});
            t.addComponent<Crop_Entity>();
            t.addComponent<fw::BoxCollider>().size = {2, 1, 2};
        }
        world.frame();
        field->SetStatus(status);
        world.frame();
    }
    Crop_Entity& tile(int i) const {
        return *field->gameObject()
                    .transform()
                    .children()[static_cast<std::size_t>(i)]
                    ->getComponent<Crop_Entity>();
    }
    int changedTiles() const {
        int n = 0;
        for (fw::GameObject* c : field->gameObject().transform().children())
            n += c->getComponent<Crop_Entity>()->Interacted ? 1 : 0;
        return n;
    }

    // --- machines ---
    struct Working {
        fw::GameObject* part = nullptr;    // The working part (InteractingObject).
        fw::GameObject* effect = nullptr;  // The work effect under it.
        FarmingTrigger* trigger = nullptr;
    };

    // A raised working part at `offset` from its parent, its work volume at its centre.
    Working workingPart(fw::GameObject& parent, const std::string& name, fw::Vec3 offset = {}) {
        Working w;
        w.part = &world.createObject(name, &parent);
        w.part->transform().setLocalPosition(offset);
        w.part->setActive(false);
        fw::GameObject& volume = world.createObject(name + "Volume", w.part);
        auto& box = volume.addComponent<fw::BoxCollider>();
        box.isTrigger = true;
        box.size = {1, 1, 1};  // Within one tile however the part is turned.
        w.trigger = &volume.addComponent<FarmingTrigger>();
        w.effect = &world.createObject(name + "Dust", &volume);
        w.effect->setActive(false);
        w.trigger->particle = w.effect->ref();
        return w;
    }

    fw::GameObject& vehicleBody(const std::string& name, fw::Vec3 at) {
        fw::GameObject& v = world.createObject(name);
        v.setTag("Tractor");
        v.transform().setPosition(at);
        v.addComponent<fw::Rigidbody>();
        v.addComponent<fw::VehicleController>();
        v.addComponent<fw::BoxCollider>().size = {2, 1, 2};
        return v;
    }

    std::array<Working, 6> mounted{};  // The tractor's implements' working parts, by type − 2.

    static constexpr float kTractorWorkZ = -2;  // The implements' work volumes, from the tractor.
    static constexpr float kHeaderWorkZ = 3;    // A harvester's header volume, from the body.

    // The tractor with a model of each implement 2 m behind it, turned by 180 + 10·i degrees.
    void buildTractor(fw::Vec3 at = {0, 0, 0}) {
        tractor = &vehicleBody("Tractor", at);
        machinery = &tractor->addComponent<FarmingMachinery>();
        for (std::size_t i = 0; i < kImplements.size(); ++i) {
            const std::string name =
                fwEnumNames(kImplements[i])[static_cast<std::size_t>(kImplements[i])];
            fw::GameObject& model = world.createObject(name + "OnTractor", tractor);
            model.transform().setLocalPosition({0, 0.5f, -2});
            model.transform().setLocalEulerAngles({0, 180 + 10.f * float(i), 0});
            model.setActive(false);
            mounted[i] = workingPart(model, name + "Work");
            MachineryEquipment& e = *machinery->equipmentFor(kImplements[i]);
            e.MainObject = model.ref();
            e.InteractingObject = mounted[i].part->ref();
        }
    }

    // A harvester whose header is its own working part.
    FarmingMachinery& buildHarvester(MachineType type, Working& header, fw::Vec3 at = {}) {
        fw::GameObject& v = vehicleBody("Harvester", at);
        auto& m = v.addComponent<FarmingMachinery>();
        m._machineType = type;
        header = workingPart(v, "Header", {0, 0, kHeaderWorkZ});
        m.InteractingObject = header.part->ref();
        return m;
    }

    // The six implements lying in a row at x = 20, each tagged "connect" with a 4 m volume.
    void buildTools() {
        for (std::size_t i = 0; i < kImplements.size(); ++i) {
            fw::GameObject& t = world.createObject("Tool_" + std::to_string(i));
            t.setTag("connect");
            t.transform().setPosition({20, 0, 10.f * float(i)});
            t.transform().setEulerAngles({0, 30.f + 5.f * float(i), 0});
            auto& box = t.addComponent<fw::BoxCollider>();
            box.isTrigger = true;
            box.size = {4, 2, 4};
            auto& part = t.addComponent<FarmingMachineryPart>();
            part._machineryPart = kImplements[i];
            fw::GameObject& glow = world.createObject("Glow", &t);
            glow.setActive(false);
            part._particle = glow.ref();
            tools[i] = &t;
        }
    }
    FarmingMachineryPart& tool(MachineType t) const {
        return *tools[static_cast<std::size_t>(toolIndex(t))]->getComponent<FarmingMachineryPart>();
    }

    // The level manager listing the tractor and the tools, the fader, the HUD and the cues.
    void buildLevel() {
        fw::GameObject& fader = world.createObject("Fade");
        fadeImage = &fader.addComponent<fw::Image>();
        fadeImage->setEnabled(false);
        fader.addComponent<ImageFader>().img = fadeImage;

        fw::GameObject& lm = world.createObject("LevelManager");
        lm.setActive(false);
        level = &lm.addComponent<Level_Manager>();
        if (tractor) level->playerVehicles = {tractor->ref()};
        for (fw::GameObject* t : tools)
            level->playerTools.push_back(t ? t->ref() : fw::ObjectRef{});
        level->FadeImg = fader.ref();
        for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
            Level_Objects env;
            env.EnvObject = world.createObject("Env_" + std::to_string(i)).ref();
            level->env_Objects.push_back(env);
        }
        lm.setActive(true);

        fw::GameObject& h = world.createObject("HUD");
        h.setActive(false);
        hud = &h.addComponent<vHUDController>();
        hud->machineReady = world.createObject("ReadyIcon", &h).ref();
        hud->machineMounted = world.createObject("MountedIcon", &h).ref();
        h.setActive(true);
    }

    void buildCues() {
        fw::GameObject& m = world.createObject("Cues");
        m.setActive(false);
        mine = &m.addComponent<DetectionMine>();
        for (const char* name : {"MachineButton", "MountButton"}) {
            fw::GameObject& b = world.createObject(name, &m);
            b.addComponent<GrowAndShrink>().setEnabled(false);
            mine->m_Buttons.push_back(b.ref());
            fw::GameObject& p = world.createObject(std::string(name) + "Arrow", &m);
            p.transform().setPosition({name[1] == 'a' ? 100.f : 200.f, 50, 0});
            mine->Arrow_Pos.push_back(p.ref());
        }
        mine->ArrowSelf = world.createObject("Arrow", &m).ref();
        m.setActive(true);
    }
    bool pulsing(std::size_t button) const {
        return mine->m_Buttons[button]->getComponent<GrowAndShrink>()->enabled();
    }

    // --- input and time ---
    void pressMount() {
        world.input().pressVirtual(FarmingMachinery::kMountButton);
        world.frame();
        world.input().releaseVirtual(FarmingMachinery::kMountButton);
        world.frame();
    }
    void frames(double seconds) {
        world.runFrames(static_cast<std::uint64_t>(seconds / kStep + 0.5));
    }
    // Puts the tractor on the tool's place (as when driven there) and lets contacts run.
    void parkAt(const fw::GameObject& t) {
        tractor->transform().setPosition(t.transform().position());
        world.frame();
    }
    // Puts a machine so that its work volume (at `workZ` from it) lies on tile i.
    void placeOver(fw::GameObject& machine, float workZ, int i) {
        machine.transform().setPosition({0, 0, kFieldZ + 2.0f * static_cast<float>(i) - workZ});
        world.frame();
    }
};

}  // namespace machinery_test
