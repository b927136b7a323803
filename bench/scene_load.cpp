// Synchronous scene loads from request to active objects: a grid of N x N static tiles (a
// BoxCollider, a MeshFilter and a MeshRenderer each), and the game's GamePlay scene. Each
// iteration makes a fresh world (not timed), requests the load and runs frames until the scene is
// active; the time is the load's frame, parse, build, placement, callbacks and physics included.
//
// Run: build/<dir>/bench/bench_scene_load --benchmark_filter=GridSceneLoad/1000

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/device/device.h"

namespace {

namespace fs = std::filesystem;

// A content folder holding one scene, "Grid", of n x n tiles.
fs::path gridContent(int n) {
    fs::path dir = fs::temp_directory_path() /
                   ("fw-bench-scene-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "build.json")
        << R"({"scenes": [{"index": 0, "name": "Grid", "file": "grid.json"}]})";
    std::ofstream(dir / "grid.json") << R"({"objects": [{"name": "Field", "children": [
      {"grid": {"rows": )" << n << R"(, "columns": )"
                                     << n << R"(, "spacing": [1, 1],
                "origin": [0, 0, 0], "name": "Tile_{row}_{col}"},
       "object": {"position": [0.5, -0.1, 0.5], "components": [
         {"type": "BoxCollider", "fields": {"size": [1, 0.2, 1]}},
         {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
         {"type": "MeshRenderer", "fields": {"materials": [
           {"name": "Soil", "color": [0.4, 0.3, 0.2, 1]}]}}]}}]}]})";
    return dir;
}

void loadAndTime(benchmark::State& state, const std::string& contentDir, const char* scene,
                 std::size_t expectObjects) {
    for (auto _ : state) {
        state.PauseTiming();
        fw::WorldConfig config;
        config.contentDir = contentDir;
        config.dataDir =
            (fs::temp_directory_path() / ("fw-bench-scene-data-" + std::to_string(::getpid())))
                .string();
        auto world = std::make_unique<fw::World>(std::move(config));
        world->device().setReachability(fw::Reachability::NotReachable);
        world->frame();
        state.ResumeTiming();
        world->loadScene(scene);
        for (int i = 0; i < 4 && !world->sceneByName(scene); ++i) world->frame();
        state.PauseTiming();
        if (!world->sceneByName(scene) || world->objectCount() < expectObjects)
            state.SkipWithError("the scene did not load");
        world.reset();
        state.ResumeTiming();
    }
}

void BM_GridSceneLoad(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    fs::path dir = gridContent(n);
    loadAndTime(state, dir.string(), "Grid", static_cast<std::size_t>(n) * n);
    fs::remove_all(dir);
    state.counters["tiles"] = static_cast<double>(n) * n;
}
BENCHMARK(BM_GridSceneLoad)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSceneLoad)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GamePlaySceneLoad(benchmark::State& state) {
    loadAndTime(state, fw::WorldConfig{}.contentDir, "GamePlay", 1);
}
BENCHMARK(BM_GamePlaySceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
