#pragma once
// A fresh world per test with the class-wide audio and hook state back at its defaults, and
// helpers to run game time and to build objects whose components are set up before creation.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/audio/audio_clips.h"
#include "platform/core/audio/audio_listener.h"
#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "presentation/effects/hulk.h"
#include "presentation/effects/look_at_camera.h"

namespace fw::test {

class PresentationTest : public ::testing::Test {
  protected:
    PresentationTest() { restoreClassState(); }
    ~PresentationTest() override { restoreClassState(); }

    World& world() { return world_; }

    // An inactive object: add and set up components, then activate it to create them.
    GameObject& inactiveObject(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = world_.createObject(name, parent);
        o.setActive(false);
        return o;
    }

    // Frames until game time has reached `seconds` more than now.
    void runGame(double seconds) {
        const double end = world_.time().time + seconds;
        while (world_.time().time < end) world_.frame();
    }

    std::size_t lineCount() const { return world_.log().lines().size(); }

  private:
    World world_;
};

}  // namespace fw::test
