// The autopilot's run of all ten levels at the 1/60 s step, as `fieldwork --headless --offline
// --autoplay` plays them: CPU time of the whole run and the longest single frame of work (the
// autopilot's step and the world's frame, in this thread's CPU time), against the goals of 10 s in
// all and 2 ms a frame. The frames that load a level (the scene replaced behind the loading
// screen) are counted apart from the frames of play.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <sstream>

#include "apps/fieldwork/autopilot/level_player.h"
#include "apps/fieldwork/autopilot/registry_read.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace {

// Work done by this thread, in seconds: preemption by other processes does not count.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The outcome controller of the loaded level: a new one means this frame loaded the scene.
fw::SlotId levelOf(fw::World& world) {
    auto* changer = fw::autopilot::firstOfType(world, fw::autopilot::GameClass::LevelChanger);
    return changer ? changer->id() : fw::SlotId{};
}

void BM_AutoplayAllLevels(benchmark::State& state) {
    for (auto _ : state) {
        fw::World world;
        world.device().setReachability(fw::Reachability::NotReachable);
        double longestPlay = 0, longestLoad = 0, firstLoad = -1;
        std::uint64_t frames = 0;
        std::ostringstream lines;
        int status = fw::autopilot::autoplayLevels(
            world, std::nullopt, lines, std::cerr,
            [&](const fw::autopilot::LevelPlayer::Work& work) {
                fw::SlotId before = levelOf(world);
                double t0 = threadSeconds();
                work();
                double ms = (threadSeconds() - t0) * 1e3;
                bool load = levelOf(world) != before;
                // The first load also reads and parses the scene files; later ones reuse them.
                if (load && firstLoad < 0) {
                    firstLoad = ms;
                } else {
                    double& longest = load ? longestLoad : longestPlay;
                    longest = std::max(longest, ms);
                }
                ++frames;
            });
        state.counters["max_frame_ms"] = longestPlay;
        state.counters["first_load_frame_ms"] = firstLoad;
        state.counters["max_load_frame_ms"] = longestLoad;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["completed_all"] = status == 0 ? 1 : 0;
        std::cerr << lines.str();
    }
}
BENCHMARK(BM_AutoplayAllLevels)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
