#pragma once
// The engine's textures as SDL textures, uploaded on first use and again when their pixels
// change (a GIF ad writes new frames into the same texture), released once unused for a while
// or once the engine texture is gone.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

#include "platform/image/texture.h"

namespace fw::window {

class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // The SDL texture showing `texture` now; null for an empty texture.
    SDL_Texture* get(const std::shared_ptr<const Texture>& texture);
    void endFrame(int keepFrames = 120);
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t fingerprint = 0;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::map<const Texture*, Entry> entries_;
    std::uint64_t frame_ = 0;
};

// A cheap summary of a texture's size and pixels (every 61st byte): changes when a picture is
// replaced or a frame is written over it.
std::uint64_t fingerprintOf(const Texture& texture);

}  // namespace fw::window
