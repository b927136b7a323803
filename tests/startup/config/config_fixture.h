/*
 * Gives each test a World over its own data directory and resets the class-level state around it.
 * Tests then read results from the static stores and, through logged and flurryEvent, from the
 * World's log and analytics. A derived fixture that overrides SetUp must call this one before
 * using world(), which dereferences a pointer set there.
 */
#pragma once
// Configuration documents as ordered attribute lists, and a world with the store back at its
// defaults for every test (each test is a cold start).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/world.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/xml_kind.h"
#include "startup/transport/utils_kzv_sdk.h"
#include "tests/startup/config/sample_documents.h"

namespace fw::test {

class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep concurrent runs apart. The directory is cleared first in
        // case an earlier process with the same id left files.
        dir_ = std::filesystem::temp_directory_path() /
               ("fw-config-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        fw::restoreClassState();
        WorldConfig c;
        c.dataDir = dir_.string();
        world_ = std::make_unique<World>(std::move(c));
    }
    void TearDown() override {
        // The World goes first, while its directory still exists and before the class state is
        // reset.
        world_.reset();
        fw::restoreClassState();
        std::filesystem::remove_all(dir_);
    }

    World& world() { return *world_; }

    bool logged(const std::string& line) const {
        const auto& lines = world_->log().lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& l) { return l.text == line; });
    }
    bool flurryEvent(const std::string& name) const {
        const auto& events = world_->analytics().events();
        return std::any_of(events.begin(), events.end(),
                           [&](const auto& e) { return e.service == "flurry" && e.name == name; });
    }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<World> world_;
};

}  // namespace fw::test
