#pragma once
// Hands GIF bytes to the engine's GIF service: decoded in slices over later frames (point
// filter, clamp wrap), `done` called on the main thread with the image or none on failure.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/image/gif.h"

namespace fw {
class World;
}

namespace houseads {

void decodeGifLater(fw::World& world, std::vector<std::uint8_t> bytes,
                    std::function<void(std::optional<fw::GifImage>)> done);

}  // namespace houseads
