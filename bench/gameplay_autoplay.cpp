// The autopilot's run of all ten levels at the 1/60 s step, as `fieldwork --headless --offline
// --autoplay` plays them: CPU time of the whole run and the longest single frame of work (the
// autopilot's step and the world's frame), against the goals of 10 s in all and 2 ms a frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <sstream>

#include "apps/fieldwork/autopilot/level_player.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace {

void BM_AutoplayAllLevels(benchmark::State& state) {
    for (auto _ : state) {
        fw::World world;
        world.device().setReachability(fw::Reachability::NotReachable);
        double longest = 0;
        std::uint64_t frames = 0;
        std::ostringstream lines;
        int status = fw::autopilot::autoplayLevels(
            world, std::nullopt, lines, std::cerr,
            [&](const fw::autopilot::LevelPlayer::Work& work) {
                auto t0 = std::chrono::steady_clock::now();
                work();
                auto t1 = std::chrono::steady_clock::now();
                longest =
                    std::max(longest, std::chrono::duration<double, std::milli>(t1 - t0).count());
                ++frames;
            });
        state.counters["max_frame_ms"] = longest;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["completed_all"] = status == 0 ? 1 : 0;
        std::cerr << lines.str();
    }
}
BENCHMARK(BM_AutoplayAllLevels)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
