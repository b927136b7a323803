#pragma once
// Writes the cache files of decoded GIFs on worker threads, so that encoding every frame as PNG
// never holds an engine frame. Each job writes only the files that are missing, frame 0 last
// (see gif_cache.h). The frames' pixels are shared, read-only, with whoever shows them.

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "houseads/gif/gif_cache.h"
#include "platform/image/texture.h"

namespace houseads {

class GifCacheWriter {
  public:
    GifCacheWriter() = default;
    GifCacheWriter(const GifCacheWriter&) = delete;
    GifCacheWriter& operator=(const GifCacheWriter&) = delete;
    ~GifCacheWriter();  // Waits for the writes still running.

    // Starts writing the missing files of one GIF under `base` (gifCacheBase).
    void save(std::string base, GifDescription description,
              std::vector<std::shared_ptr<const fw::Texture>> frames);
    // Reaps finished writes; the files each failed to write since the last call.
    std::vector<std::string> collectFailures();
    bool busy();     // A write is still running.
    void waitAll();  // Blocks until every write has finished (tests, shutdown).

  private:
    std::vector<std::future<std::vector<std::string>>> jobs_;
    std::vector<std::string> failures_;
};

// The same work on the calling thread: the files that could not be written.
std::vector<std::string> writeGifCache(
    const std::string& base, const GifDescription& description,
    const std::vector<std::shared_ptr<const fw::Texture>>& frames);

}  // namespace houseads
