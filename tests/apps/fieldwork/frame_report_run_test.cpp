// --frame-report on a headless run: one line per frame the run made, then the summary; a file
// that cannot be written stops the run before it starts.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "apps/fieldwork/harness/runner.h"

namespace fw::harness {
namespace {

TEST(FrameReportRun, AHeadlessRunWritesEveryFrameAndASummary) {
    // The process id keeps test processes running at the same time out of each other's files.
    auto dir =
        std::filesystem::temp_directory_path() / ("fw-frame-report-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "content");
    // The smallest content used here is one scene holding one object. Each stream is a temporary
    // that closes at the end of its statement, so the file is complete before the run reads it.
    std::ofstream(dir / "content" / "build.json")
        << R"({"scenes": [{"index": 0, "name": "Yard", "file": "yard.json"}]})";
    std::ofstream(dir / "content" / "yard.json") << R"({"objects": [{"name": "Barn"}]})";
    RunOptions o;
    o.headless = true;
    o.offline = true;
    o.quiet = true;
    o.contentDir = (dir / "content").string();
    o.frames = 12;
    o.dataDir = (dir / "data").string();
    o.frameReport = (dir / "frames.jsonl").string();
    std::ostringstream out, err;
    ASSERT_EQ(runHeadless(o, out, err), 0) << err.str();

    std::ifstream in(o.frameReport);
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    // Twelve frames plus the summary, which comes last.
    ASSERT_EQ(lines.size(), 13u);
    for (std::size_t i = 0; i < 12; ++i) {
        // Frames are numbered from 0, so the number equals the line's index.
        EXPECT_EQ(lines[i]["frame"], i);
        EXPECT_GT(lines[i]["work_us"].get<double>(), 0);
    }
    EXPECT_EQ(lines.back()["summary"]["frames"], 12);
    const auto& slowest = lines.back()["summary"]["slowest"];
    ASSERT_FALSE(slowest.empty());
    // A slow frame has to be listed with at least one cause, even in a run this short.
    EXPECT_FALSE(slowest[0]["causes"].empty()) << slowest[0];

    // The folder "missing" is never created, so the report cannot be opened. The run must return 2
    // and name the option in its error text.
    o.frameReport = (dir / "missing" / "frames.jsonl").string();
    std::ostringstream err2;
    EXPECT_EQ(runHeadless(o, out, err2), 2);
    EXPECT_NE(err2.str().find("--frame-report"), std::string::npos) << err2.str();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fw::harness
