#include "platform/image/gif_service.h"

#include <utility>

namespace fw {

GifService::GifService(std::size_t framePixelBudget, GifLimits limits)
    : budget_(framePixelBudget), limits_(limits) {}

void GifService::decode(std::vector<std::uint8_t> bytes, FilterMode filter, WrapMode wrap,
                        Callback cb) {
    jobs_.push_back({GifDecoder(std::move(bytes), limits_), filter, wrap, std::move(cb), frames_});
}

void GifService::startFrame() {
    ++frames_;
}

void GifService::advance() {
    // One step of the oldest decode per frame, so a frame spends at most the budget here.
    // A decode queued during this frame waits for the next one.
    if (jobs_.empty() || jobs_.front().queuedIn >= frames_) return;
    Job& job = jobs_.front();
    if (!job.decoder.step(budget_)) return;
    std::optional<GifImage> result;
    if (job.decoder.failed()) {
        lastError_ = job.decoder.error();
    } else {
        result = job.decoder.take();
        for (GifFrame& frame : result->frames) {
            frame.texture->setFilterMode(job.filter);
            frame.texture->setWrapMode(job.wrap);
        }
    }
    Callback cb = std::move(job.cb);
    // The job is gone before its callback runs, so the callback may queue another decode.
    jobs_.pop_front();
    if (cb) cb(std::move(result));
}

}  // namespace fw
