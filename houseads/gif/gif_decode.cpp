/*
 * Passes GIF bytes on to the given world's GIF service, moving bytes and callback so that neither
 * is copied here.
 */
#include "houseads/gif/gif_decode.h"

#include "platform/core/world.h"
#include "platform/image/gif_service.h"

namespace houseads {

void decodeGifLater(fw::World& world, std::vector<std::uint8_t> bytes,
                    std::function<void(std::optional<fw::GifImage>)> done) {
    world.gifs().decode(std::move(bytes), fw::FilterMode::Point, fw::WrapMode::Clamp,
                        std::move(done));
}

}  // namespace houseads
