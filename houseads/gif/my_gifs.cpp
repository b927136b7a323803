/*
 * Finds GIFs by package name, first in a vector searched from the front and then in files on the
 * device. A GIF read from files joins the vector through the same append as a new one, but with
 * writing turned off. New GIFs also go to the cache writer, which shares the frame textures by
 * pointer with the stored entry.
 */
#include "houseads/gif/my_gifs.h"

#include "houseads/house_ad_files.h"
#include "platform/base/log.h"

using houseads::gifCacheBase;
using houseads::gifDescriptionFile;
using houseads::gifFrameFile;

std::shared_ptr<const MyGifManager> MyGifs::AddGif(std::string name, int id,
                                                   std::vector<fw::GifFrame> frames, int count,
                                                   int width, int height, bool writeCache) {
    auto gif = std::make_shared<const MyGifManager>(std::move(name), id, std::move(frames), count,
                                                    width, height);
    // The name was moved into the GIF above, so only gif->Name may be used from here on. A name
    // unfit for a path is still stored in memory, just not written.
    if (writeCache && houseads::isPlainFileName(gif->Name)) {
        houseads::GifDescription d{gif->Name, gif->ID, gif->LoopCount, gif->Width, gif->Height, {}};
        std::vector<std::shared_ptr<const fw::Texture>> textures;
        for (const fw::GifFrame& f : gif->MyGif) {
            textures.push_back(f.texture);
            d.delays.push_back(f.delay);
        }
        writer.save(gifCacheBase(dataDir, gif->Name), std::move(d), std::move(textures));
    }
    allGifs.push_back(gif);
    return gif;
}

bool MyGifs::Stored(const std::string& package) const {
    for (const auto& g : allGifs)
        if (g->Name == package) return true;
    return false;
}

bool MyGifs::Cached(const std::string& package) const {
    if (!houseads::isPlainFileName(package)) return false;
    const std::string base = gifCacheBase(dataDir, package);
    // Frame 0 is saved last, so its presence stands for the frames saved before it.
    return houseads::fileExists(gifFrameFile(base, 0)) &&
           houseads::fileExists(gifDescriptionFile(base));
}

std::shared_ptr<const MyGifManager> MyGifs::Get(const std::string& package, fw::Log& log) {
    for (const auto& g : allGifs)
        if (g->Name == package) {
            log.info("called");
            return g;
        }
    std::shared_ptr<MyGifManager> read = ReadCached(package);
    if (!read) return nullptr;
    // The frames can be moved out because ReadCached returns a fresh, non-const object nobody else
    // holds.
    return AddGif(read->Name, read->ID, std::move(read->MyGif), read->LoopCount, read->Width,
                  read->Height, false);
}

std::shared_ptr<MyGifManager> MyGifs::ReadCached(const std::string& package) const {
    if (!Cached(package)) return nullptr;
    const std::string base = gifCacheBase(dataDir, package);
    const auto text = houseads::readFileText(gifDescriptionFile(base));
    const auto d = text ? houseads::parseGifDescription(*text) : std::nullopt;
    if (!d) return nullptr;
    std::vector<fw::GifFrame> frames;
    for (int k = 0; k < d->frameCount; ++k) {
        const auto bytes = houseads::readFileBytes(gifFrameFile(base, k));
        if (!bytes) continue;
        auto texture = std::make_shared<fw::Texture>(d->width, d->height);
        if (!texture->loadImage(*bytes)) continue;
        texture->setFilterMode(fw::FilterMode::Point);
        // Delays go by frames kept, not by file number: with delays 0.1, 0.2, 0.3 and file 1
        // unreadable, file 2 gets 0.2.
        const std::size_t taken = frames.size();
        frames.push_back({texture, taken < d->delays.size() ? d->delays[taken] : 0.0f});
    }
    if (frames.empty()) return nullptr;
    return std::make_shared<MyGifManager>(package, d->id, std::move(frames), d->frameCount,
                                          d->width, d->height);
}
