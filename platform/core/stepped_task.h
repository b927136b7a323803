#pragma once
// Work that runs in measured slices across frames although its code cannot stop part way: the
// JSON parser and the recursive scene builder. The body runs on a stack of its own on the
// caller's thread (a stackful coroutine): `resume` switches to it, and it switches back once it
// has spent the work it was given. A slice ends on work counted, not on time, so the same work
// takes the same slices on every run and every machine.

#include <cstddef>
#include <functional>

namespace fw {

class SteppedTask {
  public:
    // Thrown inside the body by `spend` when the task is dropped before the body ended; the
    // body lets it pass (after its own clean-up) so that its stack unwinds.
    struct Cancelled {};

    explicit SteppedTask(std::function<void(SteppedTask&)> body);
    SteppedTask(const SteppedTask&) = delete;
    SteppedTask& operator=(const SteppedTask&) = delete;
    ~SteppedTask();  // An unfinished body is cancelled and unwound before this returns.

    // Runs the body until it has spent `work` (at least one slice) or ended; true once it ended.
    // Call it from one thread only, never from inside the body.
    bool resume(std::size_t work);
    bool finished() const { return finished_; }
    // Called by the body: counts work done; when the slice is spent, switches back to the
    // caller of `resume` until the next one. Throws Cancelled when the task is being dropped.
    void spend(std::size_t work);

  private:
    struct Fiber;
    static void entry(unsigned high, unsigned low);
    void switchToBody();
    void switchToCaller();

    std::function<void(SteppedTask&)> body_;
    Fiber* fiber_ = nullptr;  // The body's stack and saved contexts, made at the first resume.
    bool cancel_ = false;
    bool finished_ = false;
    std::size_t left_ = 0;  // Work left in this slice.
};

}  // namespace fw
