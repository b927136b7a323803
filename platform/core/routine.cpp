/*
 * Drives routines from start to destruction. start takes over the coroutine frame, adds an entry
 * and calls resume, which runs the body to its next suspension; await_suspend leaves the wait in
 * the promise, and resume then stamps it with the current frame and due time. resumeDue and
 * resumeEndOfFrame first collect the ids whose wait is over and then resume them one by one. A
 * running routine may start or stop others, so resumes nest and entries are looked up by id again
 * after each one.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <exception>

#include "platform/base/log.h"
#include "platform/core/async_operation.h"
#include "platform/core/time.h"

namespace fw {

// The Wait is a temporary of the co_await expression; moving its state into the promise lets the
// scheduler test it between frames.
void Wait::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) noexcept {
    h.promise().wait = std::move(state);
}

namespace wait {
Wait frame() {
    return {};
}
Wait seconds(double s) {
    Wait w;
    w.state.kind = WaitState::Kind::GameSeconds;
    w.state.seconds = s;
    return w;
}
Wait realSeconds(double s) {
    Wait w;
    w.state.kind = WaitState::Kind::RealSeconds;
    w.state.seconds = s;
    return w;
}
Wait until(std::function<bool()> condition) {
    Wait w;
    w.state.kind = WaitState::Kind::Until;
    w.state.condition = std::move(condition);
    return w;
}
Wait request(std::shared_ptr<HttpRequest> request) {
    Wait w;
    w.state.kind = WaitState::Kind::Http;
    w.state.request = std::move(request);
    return w;
}
Wait scene(std::shared_ptr<AsyncOperation> op) {
    Wait w;
    w.state.kind = WaitState::Kind::SceneOp;
    w.state.operation = std::move(op);
    return w;
}
// An empty or ended handle still costs one frame here, because ready stays false and waitOver
// needs a later frame.
Wait routine(RoutineHandle other) {
    Wait w;
    w.state.kind = WaitState::Kind::Routine;
    w.state.routine = other.id;
    return w;
}
Wait endOfFrame() {
    Wait w;
    w.state.kind = WaitState::Kind::EndOfFrame;
    return w;
}
}  // namespace wait

namespace detail {
Routine RoutinePromise::get_return_object() {
    return Routine(Routine::Handle::from_promise(*this));
}

// The child runs to its first wait inside start, nested in the parent's resume. If it ended there,
// h is empty and ready becomes true, so the parent carries on without suspending.
Wait RoutinePromise::await_transform(Routine&& child) {
    RoutineHandle h = scheduler ? scheduler->start(owner, std::move(child), "") : RoutineHandle{};
    Wait w = wait::routine(h);
    w.ready = !scheduler || !scheduler->running(h);
    return w;
}
}  // namespace detail

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

// A routine that was never started is destroyed here without its body having run, since it
// suspends initially. After release the handle is null and the scheduler owns the frame.
Routine::~Routine() {
    if (h_) h_.destroy();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.h) e.h.destroy();
}

void RoutineScheduler::clear() {
    for (auto& e : entries_)
        if (e.h) e.h.destroy();
    entries_.clear();
}

// Stopped entries are skipped, so a routine reads as ended from the moment it is stopped, even
// while its frame still exists.
RoutineScheduler::Entry* RoutineScheduler::find(std::uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id && !e.stopped) return &e;
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::find(std::uint64_t id) const {
    for (const auto& e : entries_)
        if (e.id == id && !e.stopped) return &e;
    return nullptr;
}

RoutineHandle RoutineScheduler::start(SlotId owner, Routine routine, std::string name) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    // Set before the first resume, because a co_await on a child routine reads both in
    // await_transform.
    h.promise().scheduler = this;
    h.promise().owner = owner;
    // Ids begin at 1, leaving 0 to mean no routine.
    std::uint64_t id = nextId_++;
    entries_.push_back({id, owner, std::move(name), h});
    resume(id);
    return running(RoutineHandle{id}) ? RoutineHandle{id} : RoutineHandle{};
}

bool RoutineScheduler::running(RoutineHandle handle) const {
    return handle.id != 0 && find(handle.id) != nullptr;
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

// A routine that is executing right now (it stopped itself, or a routine it started stopped it)
// cannot have its frame destroyed under it: it is only marked and destroyed when it suspends.
void RoutineScheduler::drop(Entry& e) {
    e.stopped = true;
    if (!e.running && e.h) {
        e.h.destroy();
        e.h = {};
    }
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (Entry* e = find(handle.id)) drop(*e);
    sweep();
}

void RoutineScheduler::stop(SlotId owner, const std::string& name) {
    for (auto& e : entries_)
        if (!e.stopped && e.owner == owner && e.name == name) drop(e);
    sweep();
}

void RoutineScheduler::stopAll(SlotId owner) {
    for (auto& e : entries_)
        if (!e.stopped && e.owner == owner) drop(e);
    sweep();
}

void RoutineScheduler::resume(std::uint64_t id) {
    Entry* e = find(id);
    if (!e) return;
    // A copy of the handle, as the entry itself may move in memory when the routine starts others.
    Routine::Handle h = e->h;
    e->running = true;
    ++depth_;
    {
        std::string label;
        if (profile_ && profile_->measuring()) {
            label = ownerType_(e->owner);
            label += '.';
            label += e->name.empty() ? std::string_view("(unnamed)") : std::string_view(e->name);
        }
        FrameProfile::Scope charged(profile_, CauseKind::Routine, label);
        h.resume();
    }
    --depth_;
    // The vector may have grown while the routine ran: look the entry up again.
    e = nullptr;
    // Compares ids directly instead of using find, which would miss a routine that was stopped
    // while it ran; its frame still has to be destroyed below.
    for (auto& x : entries_)
        if (x.id == id) e = &x;
    e->running = false;
    if (e->stopped || h.done()) {
        if (h.done() && h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                log_.error("Routine " + e->name + " ended with an error: " + ex.what());
            } catch (...) {
                log_.error("Routine " + e->name + " ended with an error");
            }
        }
        e->stopped = true;
        h.destroy();
        e->h = {};
    } else {
        WaitState& w = h.promise().wait;
        w.frame = time_.currentFrame();
        // The due time counts from the suspension: seconds(0.5) awaited at game time 2.0 is due at
        // 2.5.
        if (w.kind == WaitState::Kind::GameSeconds) w.due = time_.time + w.seconds;
        if (w.kind == WaitState::Kind::RealSeconds) w.due = time_.unscaledTime + w.seconds;
    }
    sweep();
}

void RoutineScheduler::sweep() {
    if (depth_ > 0) return;
    // An entry stopped while executing keeps its handle, so it stays until its own resume has
    // destroyed the frame.
    std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.h; });
}

bool RoutineScheduler::waitOver(const WaitState& w) const {
    // Every wait lasts at least into the next frame, so a routine never spins within one.
    constexpr double kEps = 1e-9;
    // A wait begun in frame 10 can end in frame 11 at the earliest, even for seconds(0).
    if (time_.currentFrame() <= w.frame) return false;
    switch (w.kind) {
        case WaitState::Kind::Frame:
            return true;
        case WaitState::Kind::GameSeconds:
            // The tolerance keeps rounding in the summed time from delaying a wait by a frame.
            return time_.time + kEps >= w.due;
        case WaitState::Kind::RealSeconds:
            return time_.unscaledTime + kEps >= w.due;
        case WaitState::Kind::Until:
            // An empty condition counts as met. resumeDue calls this while looping over entries_,
            // so a condition must not start or stop routines.
            return !w.condition || w.condition();
        case WaitState::Kind::Http:
            return !w.request || httpRequestDone(*w.request);
        case WaitState::Kind::SceneOp:
            return !w.operation || w.operation->isDone;
        case WaitState::Kind::Routine:
            return !running(RoutineHandle{w.routine});
        case WaitState::Kind::EndOfFrame:
            // Left to resumeEndOfFrame, which goes by the kind alone and ignores the frame stamp,
            // so such a wait can end in the frame it began.
            return false;
    }
    return false;
}

void RoutineScheduler::setProfile(FrameProfile* profile,
                                  std::function<std::string_view(SlotId)> ownerType) {
    profile_ = profile;
    ownerType_ = std::move(ownerType);
}

void RoutineScheduler::resumeDue() {
    // Routines started during this pass wait for the next frame; only those present now run.
    std::vector<std::uint64_t> due;
    for (const auto& e : entries_)
        if (!e.stopped && e.h && waitOver(e.h.promise().wait)) due.push_back(e.id);
    for (auto id : due) {
        const Entry* e = find(id);
        // A routine may have been stopped, or its wait changed, by one resumed before it.
        if (e && e->h.promise().wait.kind != WaitState::Kind::EndOfFrame) resume(id);
    }
}

void RoutineScheduler::resumeEndOfFrame() {
    std::vector<std::uint64_t> due;
    for (const auto& e : entries_)
        if (!e.stopped && e.h && e.h.promise().wait.kind == WaitState::Kind::EndOfFrame)
            due.push_back(e.id);
    // Ids were collected beforehand, so a routine that awaits the end of frame again during this
    // pass is not resumed twice.
    for (auto id : due) {
        const Entry* e = find(id);
        if (e && e->h.promise().wait.kind == WaitState::Kind::EndOfFrame) resume(id);
    }
}

}  // namespace fw
