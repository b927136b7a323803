#pragma once
// A world over a small content folder of its own (an empty "GamePlay" scene, so the menu's load
// has somewhere to go), with the menu's, the level manager's and the ad call points' class-wide
// state back at its start-of-process values; helpers to build objects and read the logs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/level/level_manager.h"
#include "menu/daily_reward_controller.h"
#include "menu/daily_reward_script.h"
#include "menu/ui_handler.h"
#include "menu/welcome_reward.h"
#include "platform/core/audio/audio_listener.h"
#include "platform/core/class_state.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "platform/rewards/daily_rewards.h"
#include "tests/ads/callpoints/callpoints_fixture.h"

namespace fw::test {

class MenuTest : public ::testing::Test {
  public:
    MenuTest() {
        fw::restoreClassState();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "content" / "scenes");
        std::filesystem::create_directories(dir_ / "data");
        write("content/build.json",
              R"({"scenes": [{"index": 0, "name": "Menu", "file": "scenes/menu.json"},)"
              R"( {"index": 1, "name": "GamePlay", "file": "scenes/gameplay.json"}]})");
        write("content/scenes/menu.json", R"({"objects": []})");
        write("content/scenes/gameplay.json", R"({"objects": []})");
        makeWorld();
    }
    ~MenuTest() override {
        world_.reset();
        fw::restoreClassState();
        std::filesystem::remove_all(dir_);
    }

    // A fresh world over the same folders: a new process of the same player.
    void makeWorld() {
        world_.reset();
        WorldConfig config;
        config.contentDir = (dir_ / "content").string();
        config.dataDir = (dir_ / "data").string();
        world_ = std::make_unique<World>(std::move(config));
        world_->loadScene("Menu");
        world_->frame();
    }

    void write(const std::string& relative, const std::string& text) {
        std::ofstream(dir_ / relative) << text;
    }

    World& world() { return *world_; }
    Preferences& prefs() { return world_->prefs(); }

    GameObject& object(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& o = world_->createObject(name, parent);
        o.setActive(active);
        return o;
    }

    std::size_t mark() const { return world_->log().lines().size(); }
    bool logged(const std::string& line, std::size_t from = 0) const {
        const auto& lines = world_->log().lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].text == line) return true;
        return false;
    }
    // Firebase event names sent since `from` (an index into the analytics log).
    std::vector<std::string> firebaseEvents(std::size_t from = 0) const {
        std::vector<std::string> names;
        const auto& events = world_->analytics().events();
        for (std::size_t i = from; i < events.size(); ++i)
            if (events[i].service == "firebase") names.push_back(events[i].name);
        return names;
    }
    std::vector<std::string> eventNames(const std::string& service) const {
        std::vector<std::string> names;
        for (const auto& e : world_->analytics().events())
            if (e.service == service) names.push_back(e.name);
        return names;
    }

  private:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() /
        ("fw_menu_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::unique_ptr<World> world_;
};

}  // namespace fw::test
