// One gameplay frame of each level, headless: the level's tiles, vehicles, work volumes, script
// and HUD, with the autopilot at the wheel so that a machine is at work. Each iteration is one
// frame (the autopilot's step included); the counters give the median and the longest frame in
// microseconds of this thread's CPU time. The busiest level is the one to read against the 50 µs
// goal.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "apps/fieldwork/autopilot/autopilot.h"
#include "apps/fieldwork/autopilot/level_player.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace {

// Work done by this thread, in seconds: preemption by other processes does not count.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The level loaded, its objective confirmed and the autopilot five seconds into the work.
struct Level {
    std::unique_ptr<fw::World> world;
    std::unique_ptr<fw::autopilot::Autopilot> pilot;

    explicit Level(int index) {
        world = std::make_unique<fw::World>();
        world->device().setReachability(fw::Reachability::NotReachable);
        fw::autopilot::LevelPlayer player(*world);
        std::string error;
        if (!player.start(index, error)) {
            std::cerr << "level " << index << ": " << error << "\n";
            world.reset();
            return;
        }
        pilot = std::make_unique<fw::autopilot::Autopilot>(*world);
        for (int i = 0; i < 60 * 5; ++i) step();
    }
    void step() {
        pilot->step();
        world->frame();
    }
};

void BM_GameplayFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    if (!level.world) {
        state.SkipWithError("GamePlay did not load");
        return;
    }
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        double t0 = threadSeconds();
        level.step();
        micros.push_back((threadSeconds() - t0) * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["max_us"] = micros.back();
    state.counters["objects"] = static_cast<double>(level.world->objectCount());
    state.counters["components"] = static_cast<double>(level.world->componentCount());
}
// 5 s in, then 600 frames (10 s of play): every level is still at work, none has ended.
BENCHMARK(BM_GameplayFrame)->DenseRange(0, 9)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
