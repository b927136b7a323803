#pragma once
// The sample GIF promotions, built so that playing one right takes a whole GIF compositor: after
// a full first frame each frame holds only the rectangle that changed, with the unchanged pixels
// of that rectangle transparent; the frames carry different delays, each disposal method
// (unspecified, keep, restore to background, restore to previous), one is interlaced and one
// has its own local palette. The builder simulates a player's screen as it goes, so `shown` is
// what a correct player shows for each frame.

#include <cstdint>
#include <vector>

#include "apps/kzvtool/content/sample_site.h"
#include "platform/image/gif_writer.h"
#include "platform/image/texture.h"

namespace kzv {

struct PromoGif {
    fw::GifWriterImage image;
    std::vector<fw::Texture> shown;  // The logical screen after each frame is drawn.
};

PromoGif promoGif(const Promotion& p);
std::vector<std::uint8_t> promoGifFile(const Promotion& p);  // encodeGif of promoGif(p).image.

}  // namespace kzv
