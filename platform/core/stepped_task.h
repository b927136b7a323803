#pragma once
// Work that runs in measured slices across frames although its code cannot stop part way: the
// JSON parser and the recursive scene builder. The body runs on a thread of its own, but only
// while the caller waits in `resume`, so exactly one of the two threads runs at any time and the
// body may use the world as the main thread would. A slice ends when the body has spent the
// work it was given: slices are counted, not timed, so the same work takes the same slices on
// every run and every machine.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

namespace fw {

class SteppedTask {
  public:
    // Thrown inside the body by `spend` when the task is dropped before the body ended; the
    // body lets it pass (after its own clean-up) so that the thread can end.
    struct Cancelled {};

    explicit SteppedTask(std::function<void(SteppedTask&)> body);
    SteppedTask(const SteppedTask&) = delete;
    SteppedTask& operator=(const SteppedTask&) = delete;
    ~SteppedTask();  // An unfinished body is cancelled and unwound before this returns.

    // Runs the body until it has spent `work` (at least one slice) or ended; true once it ended.
    bool resume(std::size_t work);
    bool finished() const { return finished_; }
    // Called by the body: counts work done; when the slice is spent, hands back to the caller
    // and waits for the next `resume`. Throws Cancelled when the task is being dropped.
    void spend(std::size_t work);

  private:
    void handBackAndWait(std::unique_lock<std::mutex>& lock);

    std::function<void(SteppedTask&)> body_;
    std::mutex mutex_;
    std::condition_variable turn_;
    bool bodyTurn_ = false;  // Who runs: the body (true) or the caller of `resume` (false).
    bool cancel_ = false;
    bool finished_ = false;
    std::size_t left_ = 0;  // Work left in this slice; touched only by the running side.
    std::thread thread_;
};

}  // namespace fw
