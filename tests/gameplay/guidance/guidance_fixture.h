#pragma once
// A fresh world per test with no registered tutorial cues, and helpers for objects whose
// components are set up before creation and for game time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/guidance/detection_mine.h"
#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace guidance_test {

class GuidanceTest : public ::testing::Test {
  protected:
    GuidanceTest() { fw::restoreClassState(); }
    ~GuidanceTest() override { fw::restoreClassState(); }

    fw::World world;

    // An inactive object: add and set up components, then activate it to create them.
    fw::GameObject& inactiveObject(const std::string& name, fw::GameObject* parent = nullptr) {
        fw::GameObject& o = world.createObject(name, parent);
        o.setActive(false);
        return o;
    }

    void runGame(double seconds) {
        const double end = world.time().time + seconds;
        while (world.time().time < end) world.frame();
    }
};

}  // namespace guidance_test
