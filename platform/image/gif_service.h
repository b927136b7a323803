#pragma once
// The engine's GIF service (`world.gifs()`): a queue of decodes, oldest first, advanced by one
// decoder step of at most the frame's pixel budget in World::frame step 2 (beside HTTP).
// Callbacks run on the main thread during that step, never in the frame that queued the decode.
// Callers capture handles, never raw pointers: a callback may run after its requester is gone.
// Decodes still queued when the service goes (with its world) are dropped without a callback.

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
    void startFrame();  // A new frame begins: decodes queued until now may be stepped.
    // One step of the oldest decode within the frame budget; delivers it when it finishes.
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
        std::uint64_t queuedIn;  // The frame that queued it: stepped from the next one on.
    };
    std::deque<Job> jobs_;
    std::size_t budget_;
    GifLimits limits_;
    std::uint64_t frames_ = 0;
    std::string lastError_;
};

}  // namespace fw
