#pragma once
// Completions of the kits' asynchronous calls. Each runs in a frame later than the one it was
// posted in, on the thread that calls `deliverDue` (the engine's main thread).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/analytics/event_sink.h"

namespace fw::analytics {

class CompletionQueue {
  public:
    explicit CompletionQueue(EventSink& sink) : sink_(sink) {}

    void post(std::function<void()> completion);  // Runs no earlier than the next frame.
    // Runs every completion posted in an earlier frame, in posting order; ones posted meanwhile
    // wait. A completion that throws is warned about and the rest still run. Returns the count.
    std::size_t deliverDue();
    std::size_t pending() const { return pending_.size(); }

  private:
    struct Pending {
        std::int64_t frame;
        std::function<void()> run;
    };
    EventSink& sink_;
    std::vector<Pending> pending_;
};

}  // namespace fw::analytics
