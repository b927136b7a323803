#pragma once
// Writes GIF files through giflib's encoder, for tools and tests: frames of palette indices with
// their own rectangle, delay, palette, transparent index, disposal and interlace.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/texture.h"

namespace fw {

enum class GifDisposal { Unspecified = 0, Keep = 1, RestoreBackground = 2, RestorePrevious = 3 };

struct GifWriterFrame {
    int left = 0, top = 0, width = 0, height = 0;  // Within the logical screen.
    std::vector<std::uint8_t> indices;             // width x height palette indices, top row first.
    std::vector<Rgba8> palette;                    // A local palette; empty uses the global one.
    int delay = 10;                                // Hundredths of a second.
    int transparentIndex = -1;                     // -1: none.
    GifDisposal disposal = GifDisposal::Unspecified;
    bool interlace = false;  // Rows stored in the four interlace passes.
    bool control = true;  // Writes the graphic control extension (delay, transparency, disposal).
};

struct GifWriterImage {
    int width = 0, height = 0;
    std::vector<Rgba8> globalPalette;  // Empty: no global palette.
    int backgroundIndex = 0;
    int loopCount = 0;  // The NETSCAPE2.0 value (0: for ever); -1 writes no loop extension.
    std::vector<GifWriterFrame> frames;
};

// The GIF file, or empty with the reason in `error`. Palettes (at most 256 colours, alpha
// ignored) are padded with black to a power of two; every index must be within its palette.
std::vector<std::uint8_t> encodeGif(const GifWriterImage& image, std::string* error = nullptr);

// A palette and indices for an RGBA8 picture of at most 256 distinct colours, alpha below 128
// reading as one transparent index; nullopt when it has more colours.
struct IndexedPicture {
    std::vector<Rgba8> palette;
    std::vector<std::uint8_t> indices;
    int transparentIndex = -1;
};
std::optional<IndexedPicture> indexColours(const Texture& picture);

}  // namespace fw
