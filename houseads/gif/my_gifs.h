#pragma once
// The in-memory store of decoded GIFs, one entry per package in loading order, and the way into
// their cache on the device (gif_cache.h).

#include <memory>
#include <string>
#include <vector>

#include "houseads/gif/gif_cache_writer.h"
#include "houseads/gif/my_gif_manager.h"

namespace fw {
class Log;
}

class MyGifs {
  public:
    std::vector<std::shared_ptr<const MyGifManager>> allGifs;
    std::string dataDir;  // The persistent-data folder the cache lives in.
    houseads::GifCacheWriter writer;

    static std::string Key() { return "_gif_"; }
    static std::string TextureExtention() { return ".png"; }

    // Appends a new GIF; with `writeCache` its missing cache files are written (off the main
    // thread, frame 0 last). Returns the stored GIF.
    std::shared_ptr<const MyGifManager> AddGif(std::string name, int id,
                                               std::vector<fw::GifFrame> frames, int count,
                                               int width, int height, bool writeCache = true);
    bool Stored(const std::string& package) const;  // A stored GIF has that name.
    bool Cached(const std::string& package) const;  // Frame 0 and description on the device.
    bool Exists(const std::string& package) const { return Stored(package) || Cached(package); }
    // The stored GIF with that name (logging "called"); else the cached one, read at once and
    // appended; else none.
    std::shared_ptr<const MyGifManager> Get(const std::string& package, fw::Log& log);

    // The cached GIF of `package` read in one go: frames whose file decodes, with the delay
    // lines in turn. None when it is not cached or no frame decodes.
    std::shared_ptr<MyGifManager> ReadCached(const std::string& package) const;
};
