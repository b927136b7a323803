// One frame of the busiest level (level 8: corn and wheat fields) drawn at 1280 x 720: the
// world from the gameplay camera, the HUD and a bottom banner ad. Once through SDL's software
// renderer on a memory surface (screenshots, tests) and once through the window's accelerated
// renderer when a display is there (e.g. under Xvfb with Mesa's OpenGL).
//
//   build/<dir>/bench/bench_window_draw
//   xvfb-run -s "-screen 0 1280x720x24" build/<dir>/bench/bench_window_draw

#include <benchmark/benchmark.h>

#include <memory>

#include "gameplay/level/level_manager.h"
#include "platform/adnet/admob.h"
#include "platform/core/ui/button.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/window/offscreen.h"
#include "platform/window/scene_renderer.h"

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

}  // namespace

BENCHMARK_MAIN();
