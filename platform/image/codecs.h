#pragma once
// The PNG and JPEG codecs behind Texture. Decoders always produce RGBA8 and write `out` only
// when they succeed.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/image/texture.h"

namespace fw::image_codecs {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

bool looksLikePng(std::span<const uint8_t> bytes);
bool looksLikeJpeg(std::span<const uint8_t> bytes);

bool decodePng(std::span<const uint8_t> bytes, DecodedImage& out);
bool decodeJpeg(std::span<const uint8_t> bytes, DecodedImage& out);

// Rows of `rowBytes` bytes in `format`; returns an empty vector if libpng fails.
std::vector<uint8_t> encodePng(int width, int height, TextureFormat format,
                               std::span<const uint8_t> pixels);

// Whether a decoder may allocate a picture of this size.
inline bool withinLimits(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= uint64_t(kMaxTextureSide) &&
           height <= uint64_t(kMaxTextureSide) && width * height <= uint64_t(kMaxTexturePixels);
}

}  // namespace fw::image_codecs
