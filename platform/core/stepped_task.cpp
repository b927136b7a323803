#include "platform/core/stepped_task.h"

namespace fw {

SteppedTask::SteppedTask(std::function<void(SteppedTask&)> body) : body_(std::move(body)) {}

SteppedTask::~SteppedTask() {
    if (!thread_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        if (!finished_) {
            // The body wakes in `spend`, throws Cancelled and unwinds to the end of the thread.
            cancel_ = true;
            bodyTurn_ = true;
            turn_.notify_all();
            turn_.wait(lock, [this] { return !bodyTurn_; });
        }
    }
    thread_.join();
}

bool SteppedTask::resume(std::size_t work) {
    if (finished_) return true;
    std::unique_lock lock(mutex_);
    left_ = work == 0 ? 1 : work;
    bodyTurn_ = true;
    if (!thread_.joinable()) {
        thread_ = std::thread([this] {
            {
                std::unique_lock inner(mutex_);
                turn_.wait(inner, [this] { return bodyTurn_; });
            }
            // The caller waits in `resume` meanwhile: nothing else touches what the body uses.
            try {
                if (!cancel_) body_(*this);
            } catch (const Cancelled&) {
            }
            std::unique_lock inner(mutex_);
            finished_ = true;
            bodyTurn_ = false;
            turn_.notify_all();
        });
    }
    turn_.notify_all();
    turn_.wait(lock, [this] { return !bodyTurn_; });
    return finished_;
}

void SteppedTask::spend(std::size_t work) {
    if (work < left_) {
        left_ -= work;
        return;
    }
    std::unique_lock lock(mutex_);
    handBackAndWait(lock);
    if (cancel_) throw Cancelled{};
}

void SteppedTask::handBackAndWait(std::unique_lock<std::mutex>& lock) {
    bodyTurn_ = false;
    turn_.notify_all();
    turn_.wait(lock, [this] { return bodyTurn_; });
}

}  // namespace fw
