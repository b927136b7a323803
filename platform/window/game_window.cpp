#include "platform/window/game_window.h"

#include <string_view>

#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/gfx/gl_context.h"

namespace fw::window {

namespace {

constexpr double kFramePeriod = 1.0 / 60.0;

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const WindowSettings& s, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to its offscreen driver: a window nobody sees.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string_view name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display";
        return nullptr;
    }
    // The world's GL context is ours (EGL). SDL would otherwise, on X11, make a GLX context of
    // its own to decide how to show the window's surface, and on the same thread that either
    // fails (BadAccess, fatal) or leaves ours no longer current. The 2D layer is software, so
    // the surface goes to the window the plain X way. Over the environment too: its "1" would
    // bring the crash back.
    const bool ownGl = gfx::GlContext::shared() != nullptr;
    if (ownGl) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->window_ =
        SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                         s.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    // With the world drawn on our own GL context, the 2D layer goes through SDL's software
    // renderer onto the window surface: two GL contexts on one thread (SDL's and ours) would
    // each have to be made current around the other's calls, which SDL does not expect.
    if (ownGl) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
        w->rendererName_ = info.name;
    }
    w->scene_ = std::make_unique<SceneRenderer>(w->renderer_, WorldLook::Shaded);
    w->scene_->setPipelined(true);
    if (s.sound) w->mixer_ = std::make_unique<MixerOutput>(s.contentDir, s.soundLog);
    w->input_.showOverlay(s.overlay);
    w->counterStart_ = SDL_GetPerformanceCounter();
    return w;
}

GameWindow::~GameWindow() {
    if (mixer_) sound_.stopAll(*mixer_);
    mixer_.reset();
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The window paces and measures its frames on SDL's performance counter; game code reads time
// only through the world's clock.
double GameWindow::seconds() const {
    return double(SDL_GetPerformanceCounter() - counterStart_) /
           double(SDL_GetPerformanceFrequency());
}

void GameWindow::syncSize(World& world) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Device& d = world.device();
    if (w > 0 && h > 0 && (d.screenWidth() != w || d.screenHeight() != h)) d.setScreenSize(w, h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    input_.setTarget({ww > 0 ? float(w) / float(ww) : 1, wh > 0 ? float(h) / float(wh) : 1},
                     {float(w), float(h)});
}

void GameWindow::pumpEvents(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closed_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            syncSize(world);
        input_.handle(world, e);
    }
}

void GameWindow::afterDraw(World& world) {
    double drawStart = seconds();
    if (!attached_) {
        // Web addresses the game opens go to the desktop's browser; SDL runs no shell.
        world.device().setUrlHandler([this](const std::string& url) {
            if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) {
                SDL_OpenURL(url.c_str());
            } else {
                toast_ = "Opened " + url;
                toastUntil_ = seconds() + 3;
            }
        });
        // The overlay lists the slowest recent frames, so the profile runs from the start.
        world.frameProfile().start(std::make_unique<MonotonicWorkClock>());
        attached_ = true;
    }
    figures_.workMs = (drawStart - frameStart_) * 1000;
    syncSize(world);
    input_.refreshHover();
    std::vector<std::string> lines;
    if (input_.overlayRequested()) {
        figures_.objects = world.objectCount();
        figures_.components = world.componentCount();
        lines = overlayLines(figures_, traceTail(5),
                             slowFrameLines(world.frameProfile().slowestRecent(
                                 kOverlaySlowSeconds, kOverlaySlowFrames)));
    }
    const bool toast = !input_.overlayRequested() && seconds() < toastUntil_;
    if (toast) lines = {toast_};
    FrameStats stats = scene_->draw(world, input_.pointer(),
                                    input_.overlayRequested() || toast ? &lines : nullptr);
    figures_.drawCalls = stats.drawCalls;
    figures_.worldPath = scene_->worldPath();
    figures_.triangles = stats.triangles;
    figures_.resolution = scene_->resolution();
    figures_.drawMs = (seconds() - drawStart) * 1000;
    SDL_RenderPresent(renderer_);
    pumpEvents(world);
    if (mixer_) sound_.update(world, *mixer_);
    // Present may or may not wait for the display (vsync on a 60 Hz screen); either way the
    // frame ends a 60th of a second after it began: sleep most of the rest, then wait it out.
    double left = kFramePeriod - (seconds() - frameStart_);
    if (left > 0.003) SDL_Delay(Uint32((left - 0.002) * 1000));
    while (seconds() - frameStart_ < kFramePeriod) {
    }
    double now = seconds();
    figures_.frameMs = (now - frameStart_) * 1000;
    frameStart_ = now;
}

}  // namespace fw::window
