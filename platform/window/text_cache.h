#pragma once
// Text as textures: DejaVu fonts opened once per pixel size and style, each distinct text
// rendered once (white, tinted when drawn) and kept until it has gone unused for a while, so a
// steady screen renders no text at all.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/ui/text_metrics.h"

namespace fw::window {

struct TextTexture {
    SDL_Texture* texture = nullptr;  // Null for empty text or when no font is available.
    int width = 0;
    int height = 0;
};

class TextCache {
  public:
    // Texts are made for `renderer`, which must outlive the cache.
    explicit TextCache(SDL_Renderer* renderer);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    bool hasFont() const { return fontAvailable_; }  // False when DejaVu could not be opened.

    // The texture of `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line
    // feeds); the lines of a block are aligned by `align` (0 left, 1 centre, 2 right).
    TextTexture get(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align = 0);
    // Ends a frame: textures unused for `keepFrames` frames are released.
    void endFrame(int keepFrames = 120);

    std::size_t size() const { return entries_.size(); }
    std::uint64_t renders() const { return renders_; }  // Textures made since construction.

  private:
    using Key = std::tuple<std::string, int, bool, int, int>;
    struct Entry {
        TextTexture texture;
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* font(int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    bool ttfStarted_ = false;
    bool fontAvailable_ = true;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<Key, Entry, std::less<>> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t renders_ = 0;
};

using fw::stripRichText;

}  // namespace fw::window
