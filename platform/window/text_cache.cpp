/*
 * Turns strings into SDL textures and keeps them between frames. A lookup normalises its arguments
 * into a key, returns the stored entry if there is one, and otherwise opens the font, renders a
 * surface and uploads it. Each successful or failed render is stamped with the current frame
 * number, which endFrame advances and compares to decide what to release.
 */
#include "platform/window/text_cache.h"

#include <algorithm>

namespace fw::window {

namespace {

constexpr const char* kRegular = FW_WINDOW_FONT_DIR "/DejaVuSans.ttf";
constexpr const char* kBold = FW_WINDOW_FONT_DIR "/DejaVuSans-Bold.ttf";

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL_ttf is started here only if nobody else has done so, and ttfStarted_ records that, so
    // the destructor quits only what this object began.
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            fontAvailable_ = false;
            return;
        }
        ttfStarted_ = true;
    }
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_)
        if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? kBold : kRegular, pixelSize);
    if (!f && bold) f = TTF_OpenFont(kRegular, pixelSize);
    // Reached when the regular face fails too. From then on get returns an empty result for every
    // text, cached ones included.
    if (!f) fontAvailable_ = false;
    fonts_.emplace(key, f);
    return f;
}

TextTexture TextCache::get(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                           int align) {
    if (text.empty() || !fontAvailable_) return {};
    // Clamping comes before the key is built, so sizes 2 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 400);
    wrapWidth = std::max(0, wrapWidth);
    align = std::clamp(align, 0, 2);
    auto key = std::make_tuple(std::string(text), pixelSize, bold, wrapWidth, align);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        if (TTF_Font* f = font(pixelSize, bold)) {
            std::string s(text);
            bool block = wrapWidth > 0 || s.find('\n') != std::string::npos;
            static constexpr int kAligns[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                              TTF_WRAPPED_ALIGN_RIGHT};
            if (block) TTF_SetFontWrappedAlign(f, kAligns[align]);
            SDL_Surface* surface =
                block ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), {255, 255, 255, 255},
                                                       static_cast<Uint32>(wrapWidth))
                      : TTF_RenderUTF8_Blended(f, s.c_str(), {255, 255, 255, 255});
            if (surface) {
                e.texture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                e.texture.width = surface->w;
                e.texture.height = surface->h;
                if (e.texture.texture)
                    SDL_SetTextureBlendMode(e.texture.texture, SDL_BLENDMODE_BLEND);
                SDL_FreeSurface(surface);
                ++renders_;
            }
        }
        // A failed render is stored as well, with a null texture, so it isn't attempted again
        // while the entry lives.
        it = entries_.emplace(std::move(key), e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture;
}

void TextCache::endFrame(int keepFrames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With keepFrames at 120, an entry last used in frame 10 goes when frame_ reaches 131,
        // since 121 > 120.
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(keepFrames)) {
            if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace fw::window
