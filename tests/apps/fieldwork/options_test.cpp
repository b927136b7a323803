#include "apps/fieldwork/harness/options.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fw::harness {
namespace {

std::optional<RunOptions> parse(std::vector<std::string_view> args, std::string& error) {
    return parseOptions(args, error);
}

TEST(ParseOptions, ReadsEveryOption) {
    std::string error;
    auto o = parse({"--headless", "--content", "c", "--streaming", "s", "--data", "d", "--step",
                    "0.02", "--platform", "desktop", "--script", "x.fws", "--dump-state",
                    "out.json", "--quiet", "--keep-data"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->contentDir, "c");
    EXPECT_EQ(o->streamingDir, "s");
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_DOUBLE_EQ(o->step, 0.02);
    EXPECT_EQ(o->platform, Platform::Desktop);
    EXPECT_EQ(o->script, "x.fws");
    EXPECT_EQ(o->dumpState, "out.json");
    EXPECT_TRUE(o->quiet);
    EXPECT_TRUE(o->keepData);

    auto frames = parse({"--frames", "90"}, error);
    ASSERT_TRUE(frames) << error;
    EXPECT_EQ(frames->frames, 90u);
    EXPECT_EQ(frames->platform, Platform::Android);

    auto all = parse({"--headless", "--autoplay"}, error);
    ASSERT_TRUE(all) << error;
    EXPECT_TRUE(all->autoplay);
    EXPECT_FALSE(all->level);
    auto one = parse({"--autoplay", "--level", "9"}, error);
    ASSERT_TRUE(one) << error;
    EXPECT_EQ(one->level, 9);
}

TEST(ParseOptions, RejectsBadOptions) {
    const std::vector<std::vector<std::string_view>> cases = {
        {"--bogus"},
        {"--content"},
        {"--content", ""},
        {"--step", "0"},
        {"--step", "fast"},
        {"--platform", "ios"},
        {"--frames", "-1"},
        {"--frames", "1.5"},
        {"--seconds", "x"},
        {"--frames", "1", "--seconds", "1"},
        {"--script", "a.fws", "--frames", "10"},
        {"--level", "3"},
        {"--autoplay", "--level", "10"},
        {"--autoplay", "--level", "-1"},
        {"--autoplay", "--level", "two"},
        {"--autoplay", "--script", "a.fws"},
        {"--autoplay", "--seconds", "5"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(parse(args, error)) << args.front();
        EXPECT_FALSE(error.empty()) << args.front();
    }
}

// The --level range is the level table's, of the folder --content names, given before or
// after --level.
TEST(ParseOptions, TheLevelRangeIsTheContentsTable) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("fw-options-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    std::string levels;
    for (int i = 0; i < 12; ++i) {
        std::string file = "levels/level_" + std::to_string(i) + ".json";
        std::ofstream(dir / file) << R"({"name": "Level"})";
        levels += std::string(i ? ", " : "") + R"({"file": ")" + file +
                  R"(", "levelTime": 60, "missionText": "Go", "reward": 1, "light": {
                      "SkyColor": [1, 1, 1, 1], "EquatorColor": [1, 1, 1, 1],
                      "GroundColor": [1, 1, 1, 1], "Skybox": {}}})";
    }
    std::ofstream(dir / "levels/levels.json") << R"({"levels": [)" + levels + "]}";
    const std::string content = dir.string();
    std::string error;
    auto after = parse({"--autoplay", "--level", "11", "--content", content}, error);
    ASSERT_TRUE(after) << error;
    EXPECT_EQ(after->level, 11);
    auto before = parse({"--content", content, "--autoplay", "--level", "10"}, error);
    ASSERT_TRUE(before) << error;
    EXPECT_EQ(before->level, 10);
    EXPECT_FALSE(parse({"--autoplay", "--level", "12", "--content", content}, error));
    EXPECT_EQ(error, "--level takes a level index from 0 to 11, got '12'");
    EXPECT_FALSE(parse({"--autoplay", "--level", "10"}, error));
    EXPECT_EQ(error, "--level takes a level index from 0 to 9, got '10'");

    std::ofstream(dir / "levels/levels.json") << R"({"levels": []})";
    EXPECT_FALSE(parse({"--autoplay", "--level", "0", "--content", content}, error));
    EXPECT_EQ(error, (dir / "levels/levels.json").string() +
                         ": the list \"levels\" is empty: the game needs one level");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace fw::harness
