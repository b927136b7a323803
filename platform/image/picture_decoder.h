#pragma once
// PNG and JPEG decodes off the main thread. A 512 x 512 JPEG takes about 2.5 ms to decode and a
// full-screen PNG over 10 ms, which in one frame is a visible stutter; the decoder's worker
// thread does them while frames go on, and the main thread takes the finished texture when its
// polling code sees the decode done (as it sees an HTTP request done).
//
//   auto decode = world.pictures().decode(request->bytes());
//   while (!decode->done()) co_await fw::wait::frame();
//   if (!decode->moveInto(*texture)) ...;   // not a picture: the texture is unchanged
//
// A world on the stepped clock waits for the decodes in flight before each frame begins (not
// the frame's work), so there a decode is done in the frame after the one that asked for it
// (or, asked between frames, in the next one), on every run alike; on the real clock nothing
// waits.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/image/texture.h"

namespace fw {

class PictureDecode {
  public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    bool decoded() const;  // Done and a picture: false for bytes that are not PNG or JPEG.
    // Once done: moves the decoded picture into `texture` (size, format, pixels; its sampling
    // stays), true; false, the texture unchanged, when it did not decode or was taken before.
    bool moveInto(Texture& texture);

  private:
    friend class PictureDecoder;
    std::vector<std::uint8_t> bytes_;
    std::optional<Texture> result_;
    std::atomic<bool> done_{false};
};

class PictureDecoder {
  public:
    PictureDecoder() = default;
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;
    ~PictureDecoder();  // Joins the worker; decodes not begun are dropped (never done).

    // Queues a decode of a copy of `bytes`; the worker starts with the first one.
    std::shared_ptr<PictureDecode> decode(std::span<const std::uint8_t> bytes);
    void settle();  // Waits until every decode queued so far is done.
    std::size_t inFlight() const;

  private:
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::shared_ptr<PictureDecode>> queue_;
    std::size_t busy_ = 0;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace fw
