#pragma once
// Routines: multi-step operations written as C++20 coroutines and started on a component.
//
//   fw::Routine Crop::Init() {
//       co_await fw::wait::seconds(0.5);
//       co_await fw::wait::until([this] { return ready_; });
//   }
//   startRoutine(Init(), "Init");
//
// A routine runs at once up to its first wait and is resumed in frame step 6 of the first later
// frame in which its wait is over (end-of-frame waits: step 9 of the same frame).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/frame_profile.h"
#include "platform/core/handle.h"

namespace fw {

class HttpRequest;
struct AsyncOperation;
struct Time;
class Log;
class RoutineScheduler;

bool httpRequestDone(const HttpRequest& request);  // Glue to the HTTP module.

// A started routine; reads as not running once it finished or was stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for.
struct WaitState {
    enum class Kind { Frame, GameSeconds, RealSeconds, Until, Http, SceneOp, Routine, EndOfFrame };
    Kind kind = Kind::Frame;
    double seconds = 0;
    double due = 0;          // Set by the scheduler when the wait begins.
    std::int64_t frame = 0;  // Frame in which the wait began.
    std::function<bool()> condition;
    std::shared_ptr<HttpRequest> request;
    std::shared_ptr<AsyncOperation> operation;
    std::uint64_t routine = 0;
};

class Routine;

namespace detail {
struct RoutinePromise;
}

// An awaitable wait; only the factories in `wait` make them.
struct Wait {
    WaitState state;
    bool ready = false;  // Nothing to wait for (e.g. a child routine that already finished).
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) noexcept;
    void await_resume() const noexcept {}
};

namespace wait {
Wait frame();                                        // The next frame.
Wait seconds(double s);                              // Game time; stands still at time scale 0.
Wait realSeconds(double s);                          // Real time; runs at time scale 0.
Wait until(std::function<bool()> condition);         // Checked once per frame.
Wait request(std::shared_ptr<HttpRequest> request);  // Until the HTTP request is done.
Wait scene(std::shared_ptr<AsyncOperation> op);      // Until the scene load or unload is done.
Wait routine(RoutineHandle other);                   // Until that routine ended.
Wait endOfFrame();                                   // Step 9 of this frame.
}  // namespace wait

namespace detail {
struct RoutinePromise {
    WaitState wait;
    std::exception_ptr error;
    RoutineScheduler* scheduler = nullptr;  // Set when started.
    SlotId owner;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    Wait await_transform(Wait w) noexcept { return w; }
    Wait await_transform(Routine&& child);  // Starts it on the same owner and waits for it.
};
}  // namespace detail

// The coroutine type of a routine. Owns its frame until the scheduler takes it.
class Routine {
  public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle release() { return std::exchange(h_, {}); }

  private:
    Handle h_;
};

// Runs the routines of one world. Owned by the world; game code uses Component's helpers.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();

    // Starts on the owner and runs it to its first wait; an empty handle if it already ended.
    RoutineHandle start(SlotId owner, Routine routine, std::string name);
    void stop(RoutineHandle handle);
    void stop(SlotId owner, const std::string& name);  // Every routine of that name.
    void stopAll(SlotId owner);
    bool running(RoutineHandle handle) const;
    std::size_t count() const;  // Live routines.
    void clear();               // Ends every routine without resuming it.

    void resumeDue();         // Frame step 6.
    void resumeEndOfFrame();  // Frame step 9.
    // Each resume is charged to the routine as "OWNERTYPE.NAME" while `profile` measures.
    void setProfile(FrameProfile* profile, std::function<std::string_view(SlotId)> ownerType);

  private:
    struct Entry {
        std::uint64_t id;
        SlotId owner;
        std::string name;
        Routine::Handle h;
        bool running = false;
        bool stopped = false;
    };

    Entry* find(std::uint64_t id);
    const Entry* find(std::uint64_t id) const;
    bool waitOver(const WaitState& w) const;
    void resume(std::uint64_t id);
    void drop(Entry& e);
    void sweep();

    const Time& time_;
    Log& log_;
    std::vector<Entry> entries_;  // In start order.
    std::uint64_t nextId_ = 1;
    FrameProfile* profile_ = nullptr;
    std::function<std::string_view(SlotId)> ownerType_;
    int depth_ = 0;  // Nesting of resumes; entries are only erased at depth 0.
};

}  // namespace fw
