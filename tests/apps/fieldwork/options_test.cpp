#include "apps/fieldwork/harness/options.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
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

TEST(ParseOptions, ReadsThePathsFlagsAndSpellings) {
    std::string error;
    auto o = parse({"--serve", "tree", "--net-check", "http://127.0.0.1:1/c", "--ad-trace",
                    "t.jsonl", "--frame-report", "frames.txt", "--seconds", "2.5", "-h"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->serveDir, "tree");
    EXPECT_EQ(o->netCheckUrl, "http://127.0.0.1:1/c");
    EXPECT_EQ(o->adTrace, "t.jsonl");
    EXPECT_EQ(o->frameReport, "frames.txt");
    EXPECT_EQ(o->seconds, 2.5);
    EXPECT_TRUE(o->help);
    EXPECT_FALSE(o->offline || o->headless || o->quiet);

    auto layout = parse({"--layout-check", "--layout-allow", "allowed.txt", "--offline"}, error);
    ASSERT_TRUE(layout) << error;
    EXPECT_TRUE(layout->layoutCheck && layout->offline);
    EXPECT_EQ(layout->layoutAllow, "allowed.txt");
    EXPECT_TRUE(parse({}, error));
}

TEST(ParseOptions, NamesWhatIsWrong) {
    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--script"}, "--script needs a value"},
        {{"--headless", "--level"}, "--level needs a value"},
        {{"--data", ""}, "--data needs a non-empty value"},
        {{"--frame-report", ""}, "--frame-report needs a non-empty value"},
        {{"--step", "2"}, "--step takes seconds in (0, 1], got '2'"},
        {{"--platform", "ios"}, "--platform takes android or desktop, got 'ios'"},
        {{"--frames", "10000001"}, "--frames takes a whole number up to 10000000"},
        {{"--seconds", "86401"}, "--seconds takes a number of seconds up to a day, got '86401'"},
        {{"--autoplay", "--level", "10"}, "--level takes a level index from 0 to 9, got '10'"},
        {{"--frames", "1", "--seconds", "1"}, "--frames and --seconds exclude each other"},
        {{"--offline", "--serve", "tree"}, "--offline and --serve exclude each other"},
        {{"--script", "a.fws", "--seconds", "1"},
         "--frames and --seconds do not apply to a script: it says how long to run"},
        {{"--level", "3"}, "--level applies to --autoplay"},
        {{"--autoplay", "--frames", "3"},
         "--autoplay excludes --script, --frames and --seconds: it plays until the outcome"},
        {{"--layout-allow", "a.txt"}, "--layout-allow applies to --layout-check"},
        {{"--layout-check", "--autoplay"},
         "--layout-check excludes --script, --autoplay, --frames and --seconds"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// The --help text is made from the option table: each option on a line of its own with its
// argument, every line within the width, continuation lines under the help column.
TEST(Usage, ListsEveryOptionOfTheTable) {
    std::istringstream text(usage());
    std::string line;
    std::getline(text, line);
    EXPECT_EQ(line, "usage: fieldwork [--headless] [options]");
    std::set<std::string> heads;
    std::size_t helpColumn = 0;
    while (std::getline(text, line)) {
        EXPECT_LE(line.size(), kUsageWidth) << line;
        ASSERT_GT(line.size(), 2u);
        EXPECT_EQ(line.substr(0, 2), "  ") << line;
        if (line[2] == ' ') {
            EXPECT_EQ(line.find_first_not_of(' '), helpColumn) << line;
            continue;
        }
        std::size_t gap = line.find("  ", 2);
        ASSERT_NE(gap, std::string::npos) << line;
        heads.insert(line.substr(2, gap - 2));
        std::size_t start = line.find_first_not_of(' ', gap);
        if (!helpColumn) helpColumn = start;
    }
    EXPECT_GT(helpColumn, 0u);
    for (const RunOption& o : runOptions()) {
        std::string head = o.alias.empty() ? std::string() : std::string(o.alias) + ", ";
        head += o.name;
        if (!o.argument.empty()) head += " " + std::string(o.argument);
        EXPECT_TRUE(heads.count(head)) << head;
        EXPECT_FALSE(o.help.empty()) << o.name;
    }
    EXPECT_EQ(heads.size(), runOptions().size());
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
