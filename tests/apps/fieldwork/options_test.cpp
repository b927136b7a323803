#include "apps/fieldwork/harness/options.h"

#include <gtest/gtest.h>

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
                    "out.json", "--quiet", "--keep-data", "--frame-report", "frames.jsonl"},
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
    EXPECT_EQ(o->frameReport, "frames.jsonl");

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
        {"--frame-report"},
        {"--frame-report", ""},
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

}  // namespace
}  // namespace fw::harness
