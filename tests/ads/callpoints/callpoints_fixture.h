#pragma once
// A world over the game's content (so the "AdLoading" template is the shipped one) with the
// ad call points, the mediation controller, the adapters and the configuration store back at
// their start-of-process values; helpers to build objects with components and to find lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/adapters/ads_fb_interstitial_controller.h"
#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/adapters/native_panel_link.h"
#include "ads/callpoints/ad_calling_helper.h"
#include "ads/callpoints/ad_load_warning.h"
#include "ads/callpoints/main_menu_prefab.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "platform/core/class_state.h"
#include "platform/core/world.h"
#include "startup/config/quorvane_ads.h"

namespace fw::test {

class CallPointsTest : public ::testing::Test {
  protected:
    CallPointsTest() { fw::restoreClassState(); }
    ~CallPointsTest() override {
        world_.reset();
        fw::restoreClassState();
        std::filesystem::remove_all(dir_);
    }

    World& world() { return *world_; }

    // A new object at the root of the active scene carrying the components T... in order.
    template <class... T>
    GameObject& objectWith(const std::string& name) {
        GameObject& o = world_->createObject(name);
        (o.addComponent<T>(), ...);
        return o;
    }

    // Frames until `seconds` of real time have passed.
    void runReal(double seconds) { world_->runFor(seconds); }

    std::size_t mark() const { return world_->log().lines().size(); }
    int count(const std::string& line, std::size_t from = 0) const {
        return world_->log().count(line, from);
    }
    bool logged(const std::string& line, std::size_t from = 0) const {
        return world_->log().contains(line, from);
    }

    static constexpr const char* kAskedGP =
        "*************Load_Instertitial from Helper  GP  **************";

  private:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() /
        ("fw_callpoints_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::unique_ptr<World> world_ = [this] {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        WorldConfig config;
        config.dataDir = dir_.string();
        return std::make_unique<World>(std::move(config));
    }();
};

}  // namespace fw::test
