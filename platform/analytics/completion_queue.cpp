#include "platform/analytics/completion_queue.h"

#include <exception>
#include <string>
#include <utility>

namespace fw::analytics {

void CompletionQueue::post(std::function<void()> completion) {
    pending_.push_back({sink_.frame(), std::move(completion)});
}

std::size_t CompletionQueue::deliverDue() {
    const std::int64_t now = sink_.frame();
    // Take the due ones out first: a completion may post again, and that one must wait.
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (auto& p : pending_) (p.frame < now ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    for (auto& p : due) {
        if (!p.run) continue;
        try {
            p.run();
        } catch (const std::exception& e) {
            sink_.warn(std::string("Analytics: a completion failed: ") + e.what());
        } catch (...) {
            sink_.warn("Analytics: a completion failed");
        }
    }
    return due.size();
}

}  // namespace fw::analytics
