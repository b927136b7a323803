// Scene loads from request to active objects.
// - BM_GridSceneLoad: a synchronous load of a grid of N x N static tiles (a BoxCollider, a
//   MeshFilter and a MeshRenderer each); the time is the load's frame, parse, build, placement,
//   callbacks and physics included.
// - BM_GamePlaySceneLoad, BM_MainMenuSceneLoad: the game's scenes, loaded synchronously in one
//   frame (their files parsed already).
// - BM_ParseGamePlay/{0,1}: parsing the GamePlay file with the former parser and the current one.
// - BM_LevelLoad/{0,1}: a level start as the game makes it, from the main menu to the GamePlay
//   scene, the old way (one frame: parse, build, the menu's removal and the activation) and the
//   spread way (an asynchronous load at the default step work), side by side in one iteration.
//   Argument 1 reads the files afresh (a first load, nothing parsed yet); 0 finds them parsed.
//   Counters: `single_ms`, the old load's frame; `spread_longest_ms`, the longest frame of the
//   spread load; `activation_ms`, its activation frame; `spread_total_ms`, all its frames;
//   `frames`; `ratio` = single_ms / spread_longest_ms; medians over the iterations.
//   FW_BENCH_FRAMES=1 prints every frame of the spread loads.
// - BM_MenuLoad/{0,1}: the same from the GamePlay scene back to the main menu.
//
// Run: build/release/bench/bench_scene_load
//      build/release/bench/bench_scene_load --benchmark_filter=GridSceneLoad/1000

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gameplay/level/level_manager.h"
#include "platform/core/strict_json.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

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

std::string dataDir() {
    return (fs::temp_directory_path() / ("fw-bench-scene-data-" + std::to_string(::getpid())))
        .string();
}

std::unique_ptr<fw::World> freshWorld(const std::string& contentDir) {
    fw::WorldConfig config;
    config.contentDir = contentDir;
    config.dataDir = dataDir();
    auto world = std::make_unique<fw::World>(std::move(config));
    world->device().setReachability(fw::Reachability::NotReachable);
    world->frame();
    return world;
}

void loadAndTime(benchmark::State& state, const std::string& contentDir, const char* scene,
                 std::size_t expectObjects) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = freshWorld(contentDir);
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
    loadAndTime(state, FW_CONTENT_DIR, "GamePlay", 1);
}
BENCHMARK(BM_GamePlaySceneLoad)->Unit(benchmark::kMillisecond);

void BM_MainMenuSceneLoad(benchmark::State& state) {
    loadAndTime(state, FW_CONTENT_DIR, "MainMenu", 1);
}
BENCHMARK(BM_MainMenuSceneLoad)->Unit(benchmark::kMillisecond);

// Parsing the GamePlay scene's file: the parser the loader used before (nlohmann's callback
// parser with a set of keys per object for the duplicate check) against the strict document
// builder it uses now (the ordered object's own key search is the duplicate check).
void BM_ParseGamePlay(benchmark::State& state) {
    std::ifstream in(std::string(FW_CONTENT_DIR) + "/scenes/gameplay.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    using Json = nlohmann::ordered_json;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            std::vector<std::set<std::string, std::less<>>> open;
            Json::parser_callback_t check = [&open](int, Json::parse_event_t event, Json& parsed) {
                if (event == Json::parse_event_t::object_start) open.emplace_back();
                if (event == Json::parse_event_t::object_end && !open.empty()) open.pop_back();
                if (event == Json::parse_event_t::key && !open.empty() &&
                    !open.back().insert(parsed.get_ref<const std::string&>()).second)
                    throw fw::DuplicateJsonKey("duplicate key");
                return true;
            };
            benchmark::DoNotOptimize(Json::parse(text, check));
        } else {
            benchmark::DoNotOptimize(fw::parseStrictJson(text));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseGamePlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A copy of the game's content under a new path: its files are not parsed yet in this process.
fs::path contentCopy(int serial) {
    fs::path dir = fs::temp_directory_path() /
                   ("fw-bench-level-" + std::to_string(::getpid()) + "-" + std::to_string(serial));
    fs::remove_all(dir);
    fs::copy(FW_CONTENT_DIR, dir, fs::copy_options::recursive);
    return dir;
}

struct LevelLoad {
    double single = 0, longest = 0, activation = 0, total = 0;
    int frames = 0;
};

// From one scene to the next (the menu to a level, or back): the first loaded and run a few
// frames, then the second, the old way or spread; each frame of the load timed.
void sceneChange(const std::string& contentDir, const char* from, const char* to, bool spread,
                 LevelLoad& out) {
    auto world = freshWorld(contentDir);
    world->loadScene(from);
    world->runFrames(3);
    Level_Manager::levels = 0;
    if (!spread) {
        world->loadScene(to);
        auto t = Clock::now();
        world->frame();
        out.single = msSince(t);
        return;
    }
    auto op = world->loadSceneAsync(to);
    double last = 0;
    while (!op->isDone && out.frames < 1000) {
        auto t = Clock::now();
        world->frame();
        last = msSince(t);
        out.longest = std::max(out.longest, last);
        if (std::getenv("FW_BENCH_FRAMES"))
            std::fprintf(stderr, "frame %d %.3f ms, progress %.3f\n", out.frames, last,
                         op->progress);
        out.total += last;
        ++out.frames;
    }
    out.activation = last;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void changeAndCount(benchmark::State& state, const char* from, const char* to) {
    bool fresh = state.range(0) != 0;
    std::vector<double> single, longest, activation, total, frames;
    int serial = 0;
    std::string game = FW_CONTENT_DIR;
    for (auto _ : state) {
        state.PauseTiming();
        fs::path dirs[2];
        if (fresh)
            for (auto& d : dirs) d = contentCopy(serial++);
        state.ResumeTiming();
        LevelLoad one, two;
        sceneChange(fresh ? dirs[0].string() : game, from, to, false, one);
        sceneChange(fresh ? dirs[1].string() : game, from, to, true, two);
        state.PauseTiming();
        for (auto& d : dirs)
            if (!d.empty()) fs::remove_all(d);
        state.ResumeTiming();
        single.push_back(one.single);
        longest.push_back(two.longest);
        activation.push_back(two.activation);
        total.push_back(two.total);
        frames.push_back(two.frames);
    }
    // Medians: the shared build machine preempts a frame now and then.
    state.counters["single_ms"] = median(single);
    state.counters["spread_longest_ms"] = median(longest);
    state.counters["activation_ms"] = median(activation);
    state.counters["spread_total_ms"] = median(total);
    state.counters["frames"] = median(frames);
    state.counters["ratio"] = median(single) / median(longest);
}
void BM_LevelLoad(benchmark::State& state) {
    changeAndCount(state, "MainMenu", "GamePlay");
}
BENCHMARK(BM_LevelLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MenuLoad(benchmark::State& state) {
    changeAndCount(state, "GamePlay", "MainMenu");
}
BENCHMARK(BM_MenuLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
