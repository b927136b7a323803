#pragma once
// A world with its ad network sandbox, an owner component to bind kit objects to, and a log of
// the callbacks that arrived, each stamped with the frame it ran in.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/adnet/sandbox.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace fw::adnet {

class AdOwnerProbe : public Component {};

class AdnetTest : public ::testing::Test {
  protected:
    AdnetTest() : sb(sandbox(world)) {}

    // The owner component on an object of its own.
    AdOwnerProbe& makeOwner() { return world.createObject("AdOwner").addComponent<AdOwnerProbe>(); }
    // A callback that records `what` with the frame it ran in.
    auto record(std::string what) {
        return [this, what] {
            events.push_back(what);
            frames.push_back(world.time().currentFrame());
        };
    }
    auto recordText(std::string what) {
        return [this, what](const std::string& text) {
            events.push_back(what + ": " + text);
            frames.push_back(world.time().currentFrame());
        };
    }
    void runFor(double seconds) { world.runFor(seconds); }

    World world;
    Sandbox& sb;
    std::vector<std::string> events;
    std::vector<std::int64_t> frames;
};

}  // namespace fw::adnet
