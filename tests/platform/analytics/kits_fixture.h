/*
 * Drives a Kits object by hand. The host gives it the fixture's event log, message log, output
 * path and callbacks that read the frame and gameTime members. A test steps both with nextFrame(),
 * which also delivers due work, then looks at recorded() for events in memory or fileLines() for
 * the written file.
 */
#pragma once
// Kits on a hand-driven frame counter and game clock, writing into a fresh temporary folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics/kits.h"
#include "platform/base/analytics_log.h"
#include "platform/base/log.h"

namespace fw::analytics {

class KitsTest : public ::testing::Test {
  protected:
    static std::filesystem::path freshDir() {
        auto dir = std::filesystem::temp_directory_path() /
                   ("fw_analytics_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
    // This body runs before the members are destroyed, so the folder goes while the kits still
    // exist.
    ~KitsTest() override { std::filesystem::remove_all(dir); }

    Host host() {
        Host h;
        h.events = &events;
        h.log = &log;
        h.eventFile = (dir / "analytics.jsonl").string();
        h.gameTime = [this] { return gameTime; };
        h.frame = [this] { return frame; };
        return h;
    }

    void nextFrame() {
        ++frame;
        gameTime += 0.5;
        kits.deliverDue();
    }

    void initFacebook() {
        kits.facebook().init();
        nextFrame();
    }

    // A file that was never created gives an empty list, not an error.
    std::vector<std::string> fileLines() const {
        std::vector<std::string> lines;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::vector<std::string> recorded() const {
        std::vector<std::string> out;
        for (const auto& e : events.events()) out.push_back(e.service + ":" + e.name);
        return out;
    }

    std::filesystem::path dir = freshDir();  // Before the kits: they take their file from it.
    AnalyticsLog events;
    Log log;
    std::int64_t frame = 0;
    double gameTime = 0;
    // Stays last: host() needs dir, events and log already built, and the kits are then destroyed
    // before the logs they point to.
    Kits kits{host()};
};

}  // namespace fw::analytics
