// Any bytes through the GIF decoder: an image within its limits, or a failure with a reason.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/image/gif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Tighter than the game's limits, so that a run stays within the fuzzer's memory bound.
    fw::GifLimits limits;
    limits.maxSide = 1024;
    limits.maxFrames = 64;
    limits.maxPixelBytes = std::size_t{64} << 20;
    std::string error;
    auto image = fw::decodeGif(std::span<const std::uint8_t>(data, size), &error, limits);
    if (!image) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& frame : image->frames)
        if (!frame.texture || frame.texture->width() != image->width ||
            frame.texture->height() != image->height)
            __builtin_trap();  // Every frame is the whole logical screen.
    return 0;
}
