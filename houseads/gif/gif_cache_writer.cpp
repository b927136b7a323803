/*
 * Writes the frames and description of a GIF, either on the calling thread or as one asynchronous
 * job per GIF. `save` gives the job its own base, description and shared frames, so the job
 * touches no member of the writer. `busy` later takes the results of finished jobs into
 * `failures_`, which `collectFailures` hands out and empties. There is no lock around `jobs_` and
 * `failures_`, so one thread has to make all calls on a writer.
 */
#include "houseads/gif/gif_cache_writer.h"

#include <chrono>
#include <utility>

#include "houseads/house_ad_files.h"

namespace houseads {

std::vector<std::string> writeGifCache(
    const std::string& base, const GifDescription& description,
    const std::vector<std::shared_ptr<const fw::Texture>>& frames) {
    std::vector<std::string> failed;
    auto writeFrame = [&](std::size_t k) {
        const std::string path = gifFrameFile(base, static_cast<int>(k));
        // A file already there is kept as it is, and a null frame is passed over without counting
        // as a failure.
        if (fileExists(path) || !frames[k]) return;
        if (!writeFileAtomically(path, frames[k]->encodePNG())) failed.push_back(path);
    };
    for (std::size_t k = 1; k < frames.size(); ++k) writeFrame(k);
    const std::string text = gifDescriptionFile(base);
    if (!fileExists(text) && !writeFileAtomically(text, formatGifDescription(description)))
        failed.push_back(text);
    // Frame 0 marks the GIF as cached: only once everything else is in place.
    if (!frames.empty() && failed.empty()) writeFrame(0);
    return failed;
}

GifCacheWriter::~GifCacheWriter() {
    waitAll();
}

void GifCacheWriter::save(std::string base, GifDescription description,
                          std::vector<std::shared_ptr<const fw::Texture>> frames) {
    jobs_.push_back(std::async(
        std::launch::async,
        [base = std::move(base), description = std::move(description), frames = std::move(frames)] {
            return writeGifCache(base, description, frames);
        }));
}

std::vector<std::string> GifCacheWriter::collectFailures() {
    busy();
    return std::exchange(failures_, {});
}

bool GifCacheWriter::busy() {
    std::erase_if(jobs_, [this](std::future<std::vector<std::string>>& job) {
        // A zero wait merely polls, so this does not block. A future gives its result once, which
        // is why the job is erased right after `get`.
        if (job.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        for (std::string& f : job.get()) failures_.push_back(std::move(f));
        return true;
    });
    return !jobs_.empty();
}

void GifCacheWriter::waitAll() {
    for (auto& job : jobs_) job.wait();
    // Moves the results into `failures_`, so they can still be collected after the wait.
    busy();
}

}  // namespace houseads
