/*
 * Compiles stb_image's implementation, limited to GIF and memory input, and wraps its loader so
 * that callers get owned vectors instead of raw buffers. A GIF it cannot read gives nullopt.
 */
#include "stb_gif.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace fw::test {

std::optional<StbGif> stbDecodeGif(std::span<const uint8_t> bytes) {
    int* delays = nullptr;
    int w = 0, h = 0, frames = 0, comp = 0;
    stbi_uc* pixels = stbi_load_gif_from_memory(bytes.data(), int(bytes.size()), &delays, &w, &h,
                                                &frames, &comp, 4);
    if (pixels == nullptr) return std::nullopt;
    StbGif out;
    out.width = w;
    out.height = h;
    // stb returns all frames back to back in one block, four bytes a pixel as requested, so frame
    // k starts at k * frameBytes.
    const std::size_t frameBytes = std::size_t(w) * std::size_t(h) * 4;
    for (int k = 0; k < frames; ++k) {
        out.frames.emplace_back(pixels + frameBytes * std::size_t(k),
                                pixels + frameBytes * std::size_t(k + 1));
        out.delaysMs.push_back(delays != nullptr ? delays[k] : 0);
    }
    // Both buffers belong to stb's allocator and are released only after everything has been
    // copied out.
    stbi_image_free(pixels);
    STBI_FREE(delays);
    return out;
}

}  // namespace fw::test
