#pragma once
// A started level of the gameplay scene built in code, with its outcome controller.

#include <string>
#include <vector>

#include "tests/gameplay/level/level_fixture.h"

namespace level_test {

class OutcomeTest : public LevelTest {
  protected:
    OutcomeTest() = default;
    explicit OutcomeTest(fw::WorldConfig config) : LevelTest(std::move(config)) {}

    // Level `level` with a limit of `limit` seconds, started behind its objective panel.
    void startLevel(int level, float limit = 90) {
        Level_Manager::levels = level;
        build();
        buildChanger(limit);
        start();
        world.frame();
    }
    void play() { changer->OK_run(panels[8]->ref()); }
    static std::vector<bool> shown(const std::vector<fw::GameObject*>& objects) {
        std::vector<bool> out;
        for (fw::GameObject* o : objects) out.push_back(o->activeSelf());
        return out;
    }
};

}  // namespace level_test
