// The world's construction, its services and the frame.

#include "platform/core/world.h"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/core/class_state.h"
#include "platform/core/physics_bridge.h"
#include "platform/core/scene_load_job.h"
#include "platform/core/template_store.h"
#include "platform/device/device.h"
#include "platform/image/gif_service.h"
#include "platform/image/picture_decoder.h"
#include "platform/input/input.h"
#include "platform/net/http.h"
#include "platform/prefs/preferences.h"

namespace fw {

namespace {
thread_local World* g_current = nullptr;
}

bool httpRequestDone(const HttpRequest& request) {
    return request.done();
}

// The player's own data folder, as desktop programs keep it: $XDG_DATA_HOME/fieldwork, else
// ~/.local/share/fieldwork, else a folder under the system's temporary folder.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/fieldwork";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.local/share/fieldwork";
    std::error_code ec;
    return (std::filesystem::temp_directory_path(ec) / "fieldwork-data").string();
}

World* World::currentOrNull() {
    return g_current;
}

World& World::current() {
    if (!g_current) {
        std::fprintf(stderr, "fieldwork: no world is current on this thread\n");
        std::abort();
    }
    return *g_current;
}

World::World(WorldConfig config) : config_(std::move(config)), routines_(time_, log_) {
    // Before any scene: class-wide values as static initialisation left them.
    snapshotClassState();
    // A million reuses of one slot before generations could meet those of the next world.
    static std::atomic<std::uint32_t> worlds{0};
    firstGeneration_ = ((worlds.fetch_add(1) % 4095) << 20) + 1;
    previous_ = g_current;
    g_current = this;
    log_.echoTo(config_.echoLog);
    if (config_.contentDir.empty()) config_.contentDir = FW_CONTENT_DIR;
    if (config_.streamingDir.empty()) config_.streamingDir = config_.contentDir + "/streaming";
    if (config_.dataDir.empty()) {
        // A world nobody gave a folder (a test, a tool) gets a private one, gone with it.
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "fieldwork-world-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) {
            config_.dataDir = made;
            ownsDataDir_ = true;
        } else {
            config_.dataDir = defaultDataDir();
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(config_.dataDir, ec);
    clock_ = config_.clock ? std::move(config_.clock) : std::make_unique<SteppedClock>();
    routines_.setProfile(&profile_, [this](SlotId owner) -> std::string_view {
        const Component* c = componentAt(owner);
        return c ? std::string_view(c->typeInfo().name) : std::string_view("?");
    });

    prefs_ = Preferences::open(config_.dataDir + "/preferences.sqlite", log_);
    http_ = std::make_unique<HttpClient>(HttpOptions{}, &log_);
    gifs_ = std::make_unique<GifService>();
    pictures_ = std::make_unique<PictureDecoder>();
    settleDecodes_ = dynamic_cast<SteppedClock*>(clock_.get()) != nullptr;
    input_ = std::make_unique<Input>();
    device_ = std::make_unique<Device>();
    physicsBridge_ = std::make_unique<PhysicsBridge>(*this);
    templates_ = std::make_unique<TemplateStore>(*this);

    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    persistent_ = scenes_.back().get();
    persistent_->loaded_ = true;
    scenes_.push_back(std::make_unique<Scene>("Templates", -1));
    templateScene_ = scenes_.back().get();
    templateScene_->loaded_ = true;
    // There is always an active scene, as in any engine: an empty one until a scene loads.
    active_ = &newScene("Untitled", -1);
    active_->loaded_ = true;

    std::string error;
    if (auto list = readBuildList(config_.contentDir, error))
        buildList_ = std::move(*list);
    else
        log_.warning(error);
}

World::~World() {
    // Unfinished loads end first: their builders free what they built while the world is whole.
    pendingScenes_.clear();
    // Objects go without callbacks: the process or test is ending, not the scene.
    routines_.clear();
    released_.clear();
    for (auto& s : objectSlots_) s.object.reset();
    physicsBridge_.reset();
    prefs_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(config_.dataDir, ec);
    }
    g_current = previous_;
}

PhysicsWorld& World::physics() {
    return physicsBridge_->world();
}

void World::setTimeScale(double scale) {
    time_.timeScale = scale < 0 ? 0 : scale;
}

void World::setFixedDeltaTime(double seconds) {
    if (seconds > 0) time_.fixedDeltaTime = seconds;
}

// One frame, in the order of the engine contract. Each step sees the effects of the earlier
// ones; nothing reorders them. With the frame profile measuring, each step marks its start.
void World::frame() {
    g_current = this;
    // The stepped clock outruns any worker: waiting here, before the frame and its
    // measurement begin, makes every decode asked for earlier done in this frame, on every run.
    if (settleDecodes_ && pictures_->inFlight() > 0) pictures_->settle();
    time_.inFrame = true;
    gifs_->startFrame();
    FrameProfile* prof = profile_.started() ? &profile_ : nullptr;
    if (prof) prof->beginFrame(FrameStep::Scenes);

    double real = std::min(clock_->nextDelta(), Time::kMaxDelta);
    if (real < 0) real = 0;
    time_.unscaledDeltaTime = real;
    time_.deltaTime = real * time_.timeScale;

    // 1. Scene changes requested in earlier frames take effect.
    {
        FrameProfile::Scope load(prof && !pendingScenes_.empty() ? prof : nullptr,
                                 CauseKind::SceneLoad,
                                 pendingScenes_.empty() ? "" : pendingScenes_.front().entry.name);
        applySceneChanges();
    }

    // 2. Input is sampled; HTTP transfers and GIF decodes advance so that this frame sees their
    // results (a decode's callback runs here).
    if (prof) prof->step(FrameStep::Input);
    input_->sample();
    if (prof) prof->step(FrameStep::Network);
    http_->poll();
    if (prof) prof->step(FrameStep::Gifs);
    gifs_->advance();

    // 3. Physics: fixed steps of scaled time; none at time scale 0.
    if (prof) prof->step(FrameStep::Physics);
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < 8) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        fixedStep();
        ++steps;
    }
    if (steps == 8) fixedAccumulator_ = 0;  // Far behind: drop the backlog, never spiral.

    // 4. Start callbacks for components that became live and have not started.
    if (prof) prof->step(FrameStep::Starts);
    runStarts();

    // 5. Per-frame callbacks in creation order. Components created during this pass wait for
    // the next frame; the list only grows meanwhile, so indices stay valid.
    if (prof) prof->step(FrameStep::Updates);
    runCallbacks<&Component::onUpdate>(updates_, prof);

    // 6. Routines whose wait is over, then delayed calls whose time has come.
    if (prof) prof->step(FrameStep::Routines);
    routines_.resumeDue();
    if (prof) prof->step(FrameStep::DelayedCalls);
    fireInvocations();

    // 7. Late per-frame callbacks.
    if (prof) prof->step(FrameStep::LateUpdates);
    runCallbacks<&Component::onLateUpdate>(lateUpdates_, prof);

    // 8. GUI passes, then drawing.
    if (prof) prof->step(FrameStep::Gui);
    for (int pass = 0; pass < guiPasses; ++pass) runCallbacks<&Component::onGui>(guis_, prof);
    if (prof) prof->step(FrameStep::Draw);
    if (drawHook) drawHook();

    // 9. End of frame: end-of-frame waits, deferred removals, then time advances.
    if (prof) prof->step(FrameStep::EndOfFrame);
    routines_.resumeEndOfFrame();
    flushRemovals();
    releaseSome(kReleasedPerFrame);
    if (prof) prof->endFrame(time_.frameCount, time_.time, time_.unscaledTime);
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    ++time_.frameCount;
    time_.inFrame = false;
}

// Calls `Callback` on the live, started components of `list`. Measured, the time goes to each
// component's type; the clock is read only where the type changes along the list.
template <auto Callback>
void World::runCallbacks(const std::vector<Component*>& list, FrameProfile* profile) {
    if (!profile) {
        for (std::size_t i = 0, n = list.size(); i < n; ++i) {
            Component* c = list[i];
            if (c->live_ && c->started_) (c->*Callback)();
        }
        return;
    }
    bool entered = false;
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!(c->live_ && c->started_)) continue;
        const TypeInfo& type = c->typeInfo();
        profile->switchTo(CauseKind::Component, &type, type.name);
        entered = true;
        (c->*Callback)();
    }
    if (entered) profile->leave();
}

void World::runFrames(std::uint64_t count) {
    for (std::uint64_t i = 0; i < count && !device().quitRequested(); ++i) frame();
}

void World::runFor(double realSeconds) {
    double end = time_.unscaledTime + realSeconds - 1e-9;
    while (time_.unscaledTime < end && !device().quitRequested()) frame();
}

void World::runStarts() {
    // Starts may make more components live; they start in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = componentAt(startQueue_[i]);
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || c->removing_) continue;
        if (!c->live_) continue;  // Queued again when it becomes live.
        c->started_ = true;
        c->onStart();
    }
    startQueue_.clear();
}

void World::fixedStep() {
    runCallbacks<&Component::onFixedUpdate>(fixedUpdates_,
                                            profile_.measuring() ? &profile_ : nullptr);
    physicsBridge_->step();
}

// --- delayed calls ---

void World::invoke(Component& c, const std::string& op, double delay, double rate) {
    if (c.removing_) return;
    invocations_.push_back({c.id_, op, time_.time + std::max(0.0, delay), rate, nextInvokeSeq_++,
                            time_.currentFrame()});
}

void World::cancelInvoke(const Component& c, const std::string* op) {
    std::erase_if(invocations_, [&](const Invocation& i) {
        return i.component == c.id_ && (!op || i.op == *op);
    });
}

bool World::isInvoking(const Component& c, const std::string& op) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const Invocation& i) { return i.component == c.id_ && i.op == op; });
}

// Fires in order of due time, then of scheduling. A call never fires in the frame it was
// scheduled in; a repeating call keeps its overshoot and may fire more than once per frame.
void World::fireInvocations() {
    constexpr double kEps = 1e-9;
    for (int round = 0; round < 64; ++round) {
        std::vector<Invocation> ready;
        for (const auto& i : invocations_)
            if (i.frame < time_.currentFrame() && time_.time + kEps >= i.due) ready.push_back(i);
        if (ready.empty()) return;
        std::sort(ready.begin(), ready.end(), [](const Invocation& a, const Invocation& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        for (const Invocation& inv : ready) {
            auto it = std::find_if(invocations_.begin(), invocations_.end(),
                                   [&](const Invocation& i) { return i.seq == inv.seq; });
            if (it == invocations_.end()) continue;  // Cancelled by an earlier call.
            Component* c = componentAt(inv.component);
            if (!c || c->removing_) {
                invocations_.erase(it);
                continue;
            }
            if (inv.rate > 0)
                it->due += inv.rate;
            else
                invocations_.erase(it);
            const OpInfo* op = c->typeInfo().op(inv.op);
            if (!op) {
                log_.error("Trying to Invoke method: " + c->typeInfo().name + "." + inv.op +
                           " couldn't be called.");
                cancelInvoke(*c, &inv.op);
                continue;
            }
            CallResult r;
            {
                FrameProfile::Scope charged(
                    profile_.measuring() ? &profile_ : nullptr, CauseKind::DelayedCall,
                    profile_.measuring() ? c->typeInfo().name + "." + inv.op : std::string());
                r = op->call(*c, {});
            }
            if (!r.ok) log_.error("Invoke " + c->typeInfo().name + "." + inv.op + ": " + r.error);
        }
    }
}

}  // namespace fw
