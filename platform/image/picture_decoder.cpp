/*
 * Decodes pictures on one worker thread and hands each result back through a shared record. decode
 * queues a record and starts the thread on first use; work fills the record and publishes it
 * through done_, after which moveInto takes the texture. The mutex guards the queue, the busy
 * count and the stop flag.
 */
#include "platform/image/picture_decoder.h"

namespace fw {

bool PictureDecode::decoded() const {
    return done() && result_.has_value();
}

bool PictureDecode::moveInto(Texture& texture) {
    if (!done() || !result_) return false;
    const FilterMode filter = texture.filterMode();
    const WrapMode wrap = texture.wrapMode();
    texture = std::move(*result_);
    texture.setFilterMode(filter);
    texture.setWrapMode(wrap);
    // A moved-from optional still holds a value, so without this a second call would succeed.
    result_.reset();
    return true;
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, or the worker could miss the wake-up between testing stop_ and
        // sleeping.
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<PictureDecode> PictureDecoder::decode(std::span<const std::uint8_t> bytes) {
    auto d = std::make_shared<PictureDecode>();
    d->bytes_.assign(bytes.begin(), bytes.end());
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(d);
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
    return d;
}

void PictureDecoder::settle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

std::size_t PictureDecoder::inFlight() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + busy_;
}

void PictureDecoder::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::shared_ptr<PictureDecode> d = std::move(queue_.front());
        queue_.pop_front();
        // Raised under the same lock as the pop, so settle never sees an idle decoder while this
        // decode runs.
        ++busy_;
        lock.unlock();
        // The decode touches only its own bytes and result until `done_` publishes them.
        Texture t;
        if (t.loadImage(d->bytes_)) d->result_ = std::move(t);
        d->bytes_ = {};
        d->done_.store(true, std::memory_order_release);
        lock.lock();
        --busy_;
        if (queue_.empty() && busy_ == 0) idle_.notify_all();
    }
}

}  // namespace fw
