#pragma once
// File encodings of the sample pictures that Texture does not write itself.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/image/texture.h"

namespace kzv {

// A baseline JPEG of the texture (alpha dropped); empty when libjpeg fails or it is 0 x 0.
std::vector<uint8_t> encodeJpeg(const fw::Texture& picture, int quality = 90);

// An endlessly looping GIF of equally sized frames, each shown `delayCentiseconds`, on one
// global palette of 256 colours (3-3-2 bits) with ordered dithering. Empty when the frames are
// missing, differ in size, or giflib fails.
std::vector<uint8_t> encodeGif(std::span<const fw::Texture> frames, int delayCentiseconds);

}  // namespace kzv
