#pragma once
// A level manager with a destination marker and two direction arrows, destinations, and
// vehicles that move in on their bodies.

#include <string>
#include <vector>

#include "gameplay/guidance/directional_arrow.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/machinery/farming_machinery.h"
#include "platform/core/physics_components.h"
#include "presentation/hud/vhud_controller.h"
#include "tests/gameplay/guidance/guidance_fixture.h"

namespace guidance_test {

class LevelGuidanceTest : public GuidanceTest {
  protected:
    // The level manager with a hidden marker and two hidden arrows.
    Level_Manager& manager() {
        fw::GameObject& o = inactiveObject("LevelManager");
        auto& m = o.addComponent<Level_Manager>();
        fw::GameObject& marker = world.createObject("Marker");
        marker.setActive(false);
        m.Elemental = &marker;
        for (int i = 0; i < 2; ++i) {
            fw::GameObject& a = world.createObject("Arrow" + std::to_string(i));
            a.transform().setPosition({static_cast<float>(i), 2, 0});
            arrows.push_back(&a.addComponent<DirectionalArrow>());
            a.setActive(false);
        }
        m.directionalArrow = {arrows[0], arrows[1]};
        o.setActive(true);
        return m;
    }
    fw::GameObject& marker() { return *Level_Manager::instance()->Elemental; }

    // An inactive trigger volume at `at` carrying a T (to be set up, then shown).
    template <class T>
    T& destination(const std::string& name, fw::Vec3 at) {
        fw::GameObject& o = inactiveObject(name);
        o.transform().setPosition(at);
        auto& box = o.addComponent<fw::BoxCollider>();
        box.isTrigger = true;
        box.size = {4, 2, 4};
        return o.addComponent<T>();
    }

    // A vehicle body with a collider, tagged, optionally carrying a FarmingMachinery of `type`.
    fw::GameObject& vehicle(const std::string& tag, bool machinery, MachineType type,
                            fw::Vec3 at = {-20, 0, 0}) {
        fw::GameObject& o = inactiveObject("Vehicle");
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<fw::Rigidbody>();
        o.addComponent<fw::BoxCollider>().size = {2, 2, 3};
        if (machinery) o.addComponent<FarmingMachinery>()._machineType = type;
        o.setActive(true);
        return o;
    }

    // Moves `o` by `step` each frame until it has gone `distance` along x.
    void driveX(fw::GameObject& o, float distance, float step = 0.25f) {
        for (float gone = 0; gone < distance; gone += step) {
            o.transform().translate({step, 0, 0});
            world.frame();
        }
    }

    std::vector<fw::Ref<DirectionalArrow>> arrows;
};

}  // namespace guidance_test
