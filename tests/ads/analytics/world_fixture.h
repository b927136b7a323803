#pragma once
// A world whose persistent data lives in a fresh temporary folder, with helpers to read what the
// analytics kits sent.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/analytics/analytics.h"
#include "platform/core/world.h"

namespace fw::analytics {

inline std::filesystem::path freshDataDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("fw_ads_analytics_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline WorldConfig configIn(const std::filesystem::path& dir) {
    WorldConfig config;
    config.dataDir = dir.string();
    return config;
}

// "service:name", or "service:name{k=v,...}" when the event has parameters.
inline std::vector<std::string> sent(const World& world) {
    std::vector<std::string> out;
    for (const auto& e : world.analytics().events()) {
        std::string s = e.service + ":" + e.name;
        if (!e.params.empty()) {
            s += "{";
            for (std::size_t i = 0; i < e.params.size(); ++i)
                s += (i ? "," : "") + e.params[i].first + "=" + e.params[i].second;
            s += "}";
        }
        out.push_back(s);
    }
    return out;
}

class WorldTest : public ::testing::Test {
  protected:
    ~WorldTest() override { std::filesystem::remove_all(dir); }

    // Log lines written since `from`.
    std::vector<std::string> linesFrom(std::size_t from) const {
        std::vector<std::string> out;
        const auto& lines = world.log().lines();
        for (std::size_t i = from; i < lines.size(); ++i) out.push_back(lines[i].text);
        return out;
    }

    std::filesystem::path dir = freshDataDir();
    World world{configIn(dir)};
};

}  // namespace fw::analytics
