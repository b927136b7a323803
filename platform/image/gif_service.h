#pragma once
// The engine's GIF service (`world.gifs()`): a queue of decodes advanced once per frame
// (World::frame step 2, beside HTTP) within a per-frame pixel budget, oldest first. Callbacks run
// on the main thread during that step, never in the frame that queued the decode. Callers
// capture handles, never raw pointers: a callback may run after its requester is gone.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/gif.h"

namespace fw {

class GifService {
  public:
    using Callback = std::function<void(std::optional<GifImage>)>;  // nullopt on failure.

    explicit GifService(std::size_t framePixelBudget = kGifStepPixels, GifLimits limits = {});

    // Queues a decode; every frame texture gets `filter` and `wrap`.
    void decode(std::vector<std::uint8_t> bytes, FilterMode filter, WrapMode wrap, Callback cb);
    // Spends up to the frame budget on the queue and delivers the decodes that finish.
    void advance();
    std::size_t pending() const { return jobs_.size(); }
    void setFramePixelBudget(std::size_t pixels) { budget_ = pixels; }
    std::size_t framePixelBudget() const { return budget_; }
    // The last failure's reason, for logs and tests (the callback only sees nullopt).
    const std::string& lastError() const { return lastError_; }

  private:
    struct Job {
        GifDecoder decoder;
        FilterMode filter;
        WrapMode wrap;
        Callback cb;
        std::uint64_t queuedIn;  // advance() count when queued: not stepped before the next one.
    };
    std::deque<Job> jobs_;
    std::size_t budget_;
    GifLimits limits_;
    std::uint64_t advances_ = 0;
    std::string lastError_;
};

}  // namespace fw
