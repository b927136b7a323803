/*
 * Measures text for the layout with SDL_ttf, on fonts from a directory fixed at compile time.
 * makeFontMetrics starts the library if needed and returns an object only after a trial font has
 * opened; installFontMetrics then hands it over for the whole process. Fonts are opened on first
 * use and stay open in one map, keyed by size and weight, that all measurements share.
 */
#include "platform/window/font_metrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <string>

namespace fw::window {

namespace {

constexpr const char* kRegular = FW_WINDOW_FONT_DIR "/DejaVuSans.ttf";
constexpr const char* kBold = FW_WINDOW_FONT_DIR "/DejaVuSans-Bold.ttf";

class FontMetrics : public TextMetrics {
  public:
    // SDL_ttf stays initialised for the process: the installed metrics live until its end.
    ~FontMetrics() override {
        // Fonts can only be closed while SDL_ttf is running, so after its shutdown the handles are
        // left alone.
        if (TTF_WasInit() == 0) return;
        for (auto& [key, f] : fonts_)
            if (f) TTF_CloseFont(f);
    }

    bool usable() { return font(14, false) != nullptr; }

    float lineWidth(std::string_view line, int px, bool bold) override {
        if (line.empty()) return 0;
        TTF_Font* f = font(px, bold);
        int w = 0, h = 0;
        // SDL_ttf needs a terminated string, which a view does not promise.
        std::string s(line);
        if (!f || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
        return float(w);
    }
    float lineHeight(int px, bool bold) override {
        TTF_Font* f = font(px, bold);
        return f ? float(TTF_FontHeight(f)) : float(px);
    }
    float lineSkip(int px, bool bold) override {
        TTF_Font* f = font(px, bold);
        return f ? float(TTF_FontLineSkip(f)) : float(px);
    }

  private:
    TTF_Font* font(int px, bool bold) {
        // Clamping before the key is built makes sizes 2 and 4 share one entry.
        px = std::clamp(px, 4, 400);
        auto key = std::make_pair(px, bold);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(bold ? kBold : kRegular, px);
        if (!f && bold) f = TTF_OpenFont(kRegular, px);
        // A failed open is stored as null too, so the file is not tried again at each measurement
        // and callers use their fallback values.
        fonts_.emplace(key, f);
        return f;
    }

    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace

std::shared_ptr<TextMetrics> makeFontMetrics() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return nullptr;
    auto m = std::make_shared<FontMetrics>();
    if (!m->usable()) return nullptr;
    return m;
}

bool installFontMetrics() {
    auto m = makeFontMetrics();
    if (!m) return false;
    installTextMetrics(std::move(m));
    return true;
}

}  // namespace fw::window
