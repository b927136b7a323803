// Pictures decoded on the worker: the texture comes whole or not at all, and only once.

#include <gtest/gtest.h>

#include <vector>

#include "platform/image/picture_decoder.h"

namespace fw {
namespace {

// Only the last pixel is set, so finding it at (2, 1) shows that both size and row order survived.
std::vector<std::uint8_t> threeByTwoPng() {
    Texture t(3, 2);
    t.setPixel32(2, 1, {10, 20, 30, 255});
    return t.encodePNG();
}

TEST(PictureDecoderTest, ADecodeIsTakenOnceWithTheTexturesOwnSampling) {
    PictureDecoder decoder;
    auto png = threeByTwoPng();
    auto decode = decoder.decode(png);
    png.assign(png.size(), 0);  // The decoder works on its own copy.
    // Waits for the queued work, so the checks on done and inFlight below do not race with the
    // worker.
    decoder.settle();
    ASSERT_TRUE(decode->done());
    EXPECT_EQ(decoder.inFlight(), 0u);
    Texture target(512, 512);
    // Set before the move to show that the target keeps its own filter mode while its size and
    // pixels are replaced.
    target.setFilterMode(FilterMode::Point);
    ASSERT_TRUE(decode->moveInto(target));
    EXPECT_EQ(target.width(), 3);
    EXPECT_EQ(target.height(), 2);
    EXPECT_EQ(target.getPixel32(2, 1).g, 20);
    EXPECT_EQ(target.filterMode(), FilterMode::Point);
    Texture again(4, 4);
    EXPECT_FALSE(decode->moveInto(again)) << "a decode is taken once";
    // The refused second take must also leave its target at the old size.
    EXPECT_EQ(again.width(), 4);
}

TEST(PictureDecoderTest, BytesThatAreNoPictureLeaveTheTextureAsItWas) {
    PictureDecoder decoder;
    auto png = threeByTwoPng();
    // No bytes, the start of a GIF, and a PNG cut inside its header: 20 bytes are the signature
    // (8), chunk length and type (8) and only 4 of the 13 header bytes.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 20)};
    std::vector<std::shared_ptr<PictureDecode>> decodes;
    for (const auto& bytes : bad) decodes.push_back(decoder.decode(bytes));
    decoder.settle();
    for (auto& d : decodes) {
        EXPECT_TRUE(d->done());
        EXPECT_FALSE(d->decoded());
        Texture t(8, 8);
        EXPECT_FALSE(d->moveInto(t));
        EXPECT_EQ(t.width(), 8);
    }
}

TEST(PictureDecoderTest, ADecoderGoneWithDecodesQueuedEndsCleanly) {
    auto png = threeByTwoPng();
    std::vector<std::shared_ptr<PictureDecode>> decodes;
    {
        // The inner scope destroys the decoder while decodes may still be queued; the shared
        // pointers outside keep the results readable afterwards.
        PictureDecoder decoder;
        for (int i = 0; i < 50; ++i) decodes.push_back(decoder.decode(png));
    }
    for (auto& d : decodes) {
        // How many finish before the destructor runs depends on timing, so unfinished decodes are
        // accepted and only finished ones must have succeeded.
        if (d->done()) {
            EXPECT_TRUE(d->decoded());
        }
    }
}

}  // namespace
}  // namespace fw
