// Runs of the harness in one process (the layout check, the window's screenshot runs) each start
// from the start-of-process class-wide state, whatever the run before left behind.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/fieldwork/harness/runner.h"
#include "platform/core/audio/audio_listener.h"
#include "platform/core/class_state.h"
#include "platform/core/world.h"

namespace {

TEST(RunnerClassState, EachRunInOneProcessStartsFromTheStartOfProcessValues) {
    fw::restoreClassState();
    const float volume = fw::AudioListener::volume;
    const bool pause = fw::AudioListener::pause;
    const auto dir =
        std::filesystem::temp_directory_path() / ("fw-runner-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    fw::harness::RunOptions o;
    o.dataDir = dir.string();
    o.quiet = true;
    struct Seen {
        float volume;
        bool pause;
    };
    std::vector<Seen> seen;
    fw::harness::RunHooks hooks;
    hooks.play = [&](fw::World&) {
        seen.push_back({fw::AudioListener::volume, fw::AudioListener::pause});
        fw::AudioListener::volume = volume / 4 + 0.125f;  // Anything but the start value.
        fw::AudioListener::pause = !pause;
        return 0;
    };
    std::ostringstream out, err;
    EXPECT_EQ(fw::harness::runHeadless(o, out, err, hooks), 0) << err.str();
    EXPECT_EQ(fw::harness::runHeadless(o, out, err, hooks), 0) << err.str();
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.volume, volume);
        EXPECT_EQ(s.pause, pause);
    }
    fw::restoreClassState();
    std::filesystem::remove_all(dir);
}

}  // namespace
