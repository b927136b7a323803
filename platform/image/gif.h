#pragma once
// Animated GIF decoding: giflib reads the LZW data, our compositor (gif_compositor.h) lays the
// frames on the logical screen. Every frame is delivered as the whole screen composited so far,
// RGBA8, top row first; pixels no frame has drawn are transparent black {0, 0, 0, 0}.
//
// Decisions the format leaves to players:
// - A delay of 0 or 1 hundredth of a second plays as 0.1 s, as browsers do; a frame without a
//   graphic control extension has delay 0 and plays 0.1 s too.
// - Disposal 2 (restore to background) clears the frame's rectangle to transparent, as browsers
//   do; the background colour index is not painted.
// - The loop count is the NETSCAPE2.0 extension's value: 0 repeats for ever, n > 0 plays n + 1
//   times; a file without that extension reads -1 (plays once).
// - Indices past the palette, frames without any palette, LZW minimum code sizes over 8 and data
//   that ends inside a frame fail the decode. A file that ends after a whole frame without the
//   trailer byte keeps the frames read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/image/texture.h"

namespace fw {

struct GifFrame {
    std::shared_ptr<Texture> texture;  // The whole logical screen, RGBA8.
    float delay = 0;                   // Seconds this frame stays (see above for 0).
};

struct GifImage {
    int width = 0, height = 0;  // The logical screen.
    int loopCount = 0;          // NETSCAPE2.0 value, -1 without it (see above).
    std::vector<GifFrame> frames;
};

// Refused before anything of their size is allocated: a hostile file cannot make the decoder
// hold more than `maxPixelBytes` of frames. A frame rectangle over `maxSide`, and frame
// rectangles summing to over `maxPixelBytes` (4 bytes a pixel), are refused too.
struct GifLimits {
    int maxSide = 4096;
    int maxFrames = 1000;
    std::size_t maxPixelBytes = std::size_t{256} << 20;  // frames x width x height x 4.
};

// Pixels of work per step that keep a step well under 2 ms (figures in docs/engine.md).
inline constexpr std::size_t kGifStepPixels = std::size_t{1} << 17;

// Multi-step decoder: each step() does at most about `pixelBudget` pixels of work (decoded and
// composited), but always at least one row, so every step makes progress.
class GifDecoder {
  public:
    explicit GifDecoder(std::vector<std::uint8_t> bytes, GifLimits limits = {});
    ~GifDecoder();
    GifDecoder(GifDecoder&&) noexcept;
    GifDecoder& operator=(GifDecoder&&) noexcept;

    bool step(std::size_t pixelBudget = kGifStepPixels);  // True once finished (done or failed).
    bool finished() const;
    bool failed() const;
    const std::string& error() const;  // Why it failed; empty otherwise.
    // The image, once finished and not failed (an empty image otherwise); moves it out.
    GifImage take();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// One shot, for tools and tests: nullopt (and the reason in `error`) when it fails.
std::optional<GifImage> decodeGif(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                                  GifLimits limits = {});

}  // namespace fw
