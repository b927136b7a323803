/*
 * Mirrors engine textures as SDL textures. Each get fingerprints the pixels and uploads them again
 * when the fingerprint, or the object behind the address, has changed. It also stamps the entry
 * with the current frame, and endFrame uses that stamp to drop idle ones.
 */
#include "platform/window/texture_cache.h"

#include <vector>

namespace fw::window {

std::uint64_t fingerprintOf(const Texture& texture) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(std::uint64_t(texture.width()));
    mix(std::uint64_t(texture.height()));
    mix(std::uint64_t(texture.format()));
    auto px = texture.pixels();
    // 61 leaves remainder 1 when divided by 3 or 4, so successive samples move through the colour
    // channels instead of reading the same one. The last byte is added because the stride can miss
    // it.
    for (std::size_t i = 0; i < px.size(); i += 61) mix(px[i]);
    if (!px.empty()) mix(px.back());
    return h;
}

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextureCache::get(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    Entry& e = entries_[texture.get()];
    std::uint64_t fp = fingerprintOf(*texture);
    // The map is keyed by raw address, which a new texture can reuse after the old one dies.
    // Comparing the locked weak pointer catches that, and a fresh entry counts as stale too.
    bool stale = e.source.lock() != texture;
    if (stale || fp != e.fingerprint || !e.texture) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        bool rgba = texture->format() == TextureFormat::RGBA8;
        e.texture =
            SDL_CreateTexture(renderer_, rgba ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24,
                              SDL_TEXTUREACCESS_STATIC, texture->width(), texture->height());
        if (e.texture) {
            SDL_UpdateTexture(e.texture, nullptr, texture->pixels().data(),
                              static_cast<int>(texture->rowBytes()));
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        }
        e.source = texture;
        e.fingerprint = fp;
    }
    e.lastUsed = frame_;
    return e.texture;
}

void TextureCache::endFrame(int keepFrames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        bool unused = frame_ - it->second.lastUsed > static_cast<std::uint64_t>(keepFrames);
        if (unused || it->second.source.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace fw::window
