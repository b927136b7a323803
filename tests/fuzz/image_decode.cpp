// Any bytes through the image kit's decoder (PNG or JPEG, by signature): a picture within the
// size limits, or the texture left as it was.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fw::Texture texture;
    if (texture.loadImage(std::span<const std::uint8_t>(data, size))) {
        if (texture.width() <= 0 || texture.height() <= 0 || texture.width() > 16384 ||
            texture.height() > 16384)
            __builtin_trap();
    } else if (texture.width() != 0 || texture.height() != 0) {
        __builtin_trap();  // A failed decode leaves the texture unchanged.
    }
    return 0;
}
