/*
 * Checks the generated promotion GIFs from two sides. The first test inspects the frame
 * descriptions to see that the sample exercises varied GIF features; the second encodes each
 * promotion, decodes it with the engine and compares the pictures pixel by pixel.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "apps/kzvtool/content/promo_gif.h"
#include "apps/kzvtool/content/sample_site.h"
#include "platform/image/gif.h"

namespace {

TEST(PromoGifTest, EveryCompositorFeatureIsUsed) {
    // Only the first promotion has to cover all the features; the others may be simpler.
    const kzv::PromoGif gif = kzv::promoGif(kzv::samplePromotions().front());
    std::set<fw::GifDisposal> disposals;
    std::set<int> delays;
    bool interlaced = false, localPalette = false, transparent = false, partial = false;
    // The flags accumulate over the frames, so the features may be spread among them.
    for (const fw::GifWriterFrame& f : gif.image.frames) {
        disposals.insert(f.disposal);
        delays.insert(f.delay);
        interlaced = interlaced || f.interlace;
        localPalette = localPalette || !f.palette.empty();
        partial = partial || f.width < gif.image.width || f.height < gif.image.height;
        // Transparency counts only when a pixel really uses the transparent index, not when a
        // frame merely declares one.
        for (std::uint8_t i : f.indices) transparent = transparent || i == f.transparentIndex;
    }
    EXPECT_EQ(disposals.size(), 4u);
    EXPECT_GE(delays.size(), 5u);
    EXPECT_TRUE(interlaced);
    EXPECT_TRUE(localPalette);
    EXPECT_TRUE(transparent);
    EXPECT_TRUE(partial);
}

// The engine's decoder shows each frame exactly as the builder's own simulation of a player.
TEST(PromoGifTest, TheEnginesDecoderShowsWhatTheBuilderMeant) {
    for (const kzv::Promotion& p : kzv::samplePromotions()) {
        SCOPED_TRACE(p.package);
        const kzv::PromoGif gif = kzv::promoGif(p);
        const std::vector<std::uint8_t> bytes = kzv::promoGifFile(p);
        ASSERT_FALSE(bytes.empty());
        std::string error;
        const auto decoded = fw::decodeGif(bytes, &error);
        ASSERT_TRUE(decoded) << error;
        // Must hold before the loop, which uses k for both lists.
        ASSERT_EQ(decoded->frames.size(), gif.shown.size());
        EXPECT_EQ(decoded->loopCount, 0);
        for (std::size_t k = 0; k < gif.shown.size(); ++k) {
            SCOPED_TRACE(k);
            const fw::Texture& want = gif.shown[k];
            const fw::Texture& got = *decoded->frames[k].texture;
            ASSERT_EQ(got.width(), want.width());
            ASSERT_EQ(got.height(), want.height());
            // Differences are counted so that a bad frame gives one failure, not one per pixel.
            int wrong = 0;
            for (int y = 0; y < want.height(); ++y)
                for (int x = 0; x < want.width(); ++x)
                    wrong += got.getPixel32(x, y) != want.getPixel32(x, y);
            EXPECT_EQ(wrong, 0);
            // The writer's delay is in hundredths of a second and the decoder's in seconds: 25
            // becomes 0.25.
            EXPECT_FLOAT_EQ(decoded->frames[k].delay,
                            static_cast<float>(gif.image.frames[k].delay) / 100.0f);
        }
    }
}

}  // namespace
