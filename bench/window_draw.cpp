// One frame of the busiest level (level 8: corn and wheat fields) drawn at 1280 x 720: the
// world from the gameplay camera, the HUD and a bottom banner ad. Once through SDL's software
// renderer on a memory surface (screenshots, tests) and once through the window's accelerated
// renderer when a display is there (e.g. under Xvfb with Mesa's OpenGL), both with the flat
// world; then the 3D world on the GL context: building and submitting its frame alone (the CPU
// side: gathering renderers, the draw list, the GL calls), and the whole frame as the window
// draws it (3D world finished and read back, HUD and banner over it).
//
//   build/<dir>/bench/bench_window_draw
//   xvfb-run -s "-screen 0 1280x720x24" build/<dir>/bench/bench_window_draw

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "gameplay/level/level_manager.h"
#include "platform/adnet/admob.h"
#include "platform/core/ui/button.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/window/offscreen.h"
#include "platform/window/scene_renderer.h"
#include "platform/window/world3d/shaded_world.h"

namespace {

// The level as a player sees it a few seconds in: objective confirmed, driven towards the
// fields, a banner at the bottom.
struct BusyLevel {
    BusyLevel() {
        world.device().setReachability(fw::Reachability::NotReachable);
        Level_Manager::levels = 8;
        world.loadScene("GamePlay");
        world.runFor(2.0);
        if (fw::GameObject* ok = world.find("HUDCanvas/Panels/ObjectivePanel/ObjectiveOK"))
            if (auto* b = ok->getComponent<fw::Button>()) b->click();
        world.input().setAxisOverride("Vertical", 1);
        world.runFor(3.0);
        world.input().clearAxisOverride("Vertical");
        banner = fw::admob::BannerView::create("bench-banner", fw::admob::AdSize::SmartBanner,
                                               fw::admob::AdPosition::Bottom);
        banner->loadAd(fw::admob::AdRequest());
        world.runFor(1.0);
    }
    fw::World world;
    std::shared_ptr<fw::admob::BannerView> banner;
};

void report(benchmark::State& state, const fw::window::FrameStats& s) {
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["renderers"] = double(s.renderers);
    state.counters["world_drawn"] = double(s.worldDrawn);
    state.counters["ui_elements"] = double(s.uiElements);
    state.counters["ads"] = s.ads;
}

void BM_SoftwareSurface(benchmark::State& state) {
    BusyLevel level;
    fw::window::OffscreenTarget target(1280, 720);
    if (!target.valid()) {
        state.SkipWithError("no software renderer");
        return;
    }
    fw::window::FrameStats stats;
    for (auto _ : state) {
        stats = target.draw(level.world);
        benchmark::ClobberMemory();
    }
    report(state, stats);
}
BENCHMARK(BM_SoftwareSurface)->Unit(benchmark::kMillisecond);

void BM_WindowRenderer(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display (run under xvfb-run for this figure)");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError("no accelerated renderer");
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    {
        BusyLevel level;
        fw::window::SceneRenderer scene(renderer);
        fw::window::FrameStats stats;
        for (auto _ : state) {
            stats = scene.draw(level.world);
            // The frame is finished when the renderer has consumed it, as a present would.
            SDL_RenderFlush(renderer);
            SDL_Surface* probe =
                SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, probe->pixels,
                                 probe->pitch);
            SDL_FreeSurface(probe);
        }
        report(state, stats);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WindowRenderer)->Unit(benchmark::kMillisecond);

void reportShaded(benchmark::State& state, const fw::window::world3d::ShadedStats& s) {
    state.counters["gl_draw_calls"] = s.gpu.drawCalls;
    state.counters["triangles"] = double(s.gpu.triangles);
    state.counters["instances"] = double(s.gpu.instances);
    state.counters["renderers"] = double(s.renderers);
}

void BM_ShadedBuildAndSubmit(benchmark::State& state) {
    BusyLevel level;
    std::string why;
    auto shaded = fw::window::world3d::ShadedWorld::create(why);
    if (!shaded) {
        state.SkipWithError(why.c_str());
        return;
    }
    state.SetLabel(
        glGetString(GL_RENDERER) ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : "GL");
    fw::window::world3d::ShadedStats stats;
    for (auto _ : state) {
        shaded->build(level.world, 1280, 720);
        stats = shaded->submit();
        // The rasteriser's work is not this figure's: let it finish outside the clock.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    reportShaded(state, stats);
}
BENCHMARK(BM_ShadedBuildAndSubmit)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 3D world finished by the rasteriser (Mesa's llvmpipe here), at the arguments' size.
void BM_ShadedFinished(benchmark::State& state) {
    BusyLevel level;
    std::string why;
    auto shaded = fw::window::world3d::ShadedWorld::create(why);
    if (!shaded) {
        state.SkipWithError(why.c_str());
        return;
    }
    fw::window::world3d::ShadedStats stats;
    for (auto _ : state) {
        stats = shaded->draw(level.world, int(state.range(0)), int(state.range(1)));
        glFinish();
    }
    reportShaded(state, stats);
}
// Process CPU time: what the rasteriser's threads spent in all, which the machine's other load
// does not change much (the real time does).
BENCHMARK(BM_ShadedFinished)
    ->Args({1280, 720})
    ->Args({640, 360})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The frame's gathering alone: what the game's side costs before any GL call.
void BM_ShadedBuild(benchmark::State& state) {
    BusyLevel level;
    std::string why;
    auto shaded = fw::window::world3d::ShadedWorld::create(why);
    if (!shaded) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        shaded->build(level.world, 1280, 720);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShadedBuild)->Unit(benchmark::kMicrosecond);

void BM_ShadedWholeFrame(benchmark::State& state) {
    BusyLevel level;
    fw::window::OffscreenTarget target(1280, 720, fw::window::WorldLook::Shaded);
    if (!target.valid()) {
        state.SkipWithError("no software renderer");
        return;
    }
    fw::window::FrameStats stats;
    for (auto _ : state) {
        stats = target.draw(level.world);
        benchmark::ClobberMemory();
    }
    if (target.scene().worldPath() == "software") {
        state.SkipWithError("no GL context");
        return;
    }
    state.SetLabel(target.scene().worldPath());
    report(state, stats);
    state.counters["gl_draw_calls"] = stats.worldDrawCalls;
    state.counters["triangles"] = double(stats.triangles);
}
BENCHMARK(BM_ShadedWholeFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The window's frame: the game's frame, then the drawing step pipelined as the window does it
// (last frame's world shown, this frame's submitted), then the wait to the next 60th of a
// second. The figure is the frame period held; over 16.7 ms means the window falls below 60.
void BM_WindowFramePipelined(benchmark::State& state) {
    BusyLevel level;
    fw::window::OffscreenTarget target(1280, 720, fw::window::WorldLook::Shaded);
    target.scene().setPipelined(true);
    using Clock = std::chrono::steady_clock;
    int late = 0, frames = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        level.world.runFrames(1);
        target.draw(level.world);
        auto due = start + std::chrono::microseconds(16667);
        if (Clock::now() > due)
            ++late;
        else
            std::this_thread::sleep_until(due);
        ++frames;
    }
    state.counters["late_frames_pct"] = frames ? 100.0 * late / frames : 0;
    state.counters["resolution"] = target.scene().resolution();
}
BENCHMARK(BM_WindowFramePipelined)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
