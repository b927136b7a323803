/*
 * Checks the pixel store itself: its size and layout, reads and writes at and beyond the edges,
 * conversion from float colours, and the PNG round trip. Pixels are compared through getPixel32,
 * which gives RGBA whatever the stored format, so RGB8 and RGBA8 textures can be checked alike.
 */
#include "platform/image/texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace fw {
namespace {

// The seed fixes the content, so a failure repeats. Alpha bytes are random too, which means
// colours under low alpha must also survive the round trip.
Texture randomTexture(int width, int height, TextureFormat format, uint32_t seed) {
    Texture t(width, height, format);
    std::mt19937 rng(seed);
    for (uint8_t& b : t.pixels()) b = uint8_t(rng());
    return t;
}

TEST(Texture, NewTextureIsTransparentBlackOfItsSize) {
    Texture t(512, 512);
    EXPECT_EQ(t.width(), 512);
    EXPECT_EQ(t.height(), 512);
    EXPECT_EQ(t.format(), TextureFormat::RGBA8);
    EXPECT_EQ(t.pixels().size(), 512u * 512u * 4u);
    EXPECT_EQ(t.getPixel32(100, 200), (Rgba8{0, 0, 0, 0}));
    // A negative side yields an empty texture rather than a huge allocation.
    EXPECT_EQ(Texture(-3, 4).pixels().size(), 0u);
}

TEST(Texture, PixelAccessFollowsRowMajorTopRowFirst) {
    Texture t(3, 2);
    t.setPixel32(2, 1, {10, 20, 30, 40});
    // Worked out by hand as one row of 12 bytes plus two pixels of 4, that is byte 20, the start
    // of the last pixel.
    const uint8_t* last = t.pixels().data() + 1 * t.rowBytes() + 2 * 4;
    EXPECT_EQ(last[0], 10);
    EXPECT_EQ(last[3], 40);
    EXPECT_EQ(t.getPixel32(2, 1), (Rgba8{10, 20, 30, 40}));
}

TEST(Texture, OutOfRangeReadsClampAndWritesAreIgnored) {
    Texture t(2, 2);
    t.setPixel32(0, 0, {1, 2, 3, 4});
    t.setPixel32(1, 1, {5, 6, 7, 8});
    // Each coordinate is clamped on its own, so these reads land on the nearest corners, (0, 0)
    // and (1, 1).
    EXPECT_EQ(t.getPixel32(-5, -1), (Rgba8{1, 2, 3, 4}));
    EXPECT_EQ(t.getPixel32(9, 9), (Rgba8{5, 6, 7, 8}));
    std::vector<uint8_t> before(t.pixels().begin(), t.pixels().end());
    t.setPixel32(2, 0, {9, 9, 9, 9});
    t.setPixel32(0, -1, {9, 9, 9, 9});
    // Comparing the whole buffer also catches a stray write that wrapped into another row.
    EXPECT_EQ(std::vector<uint8_t>(t.pixels().begin(), t.pixels().end()), before);
    EXPECT_EQ(Texture().getPixel32(0, 0), (Rgba8{0, 0, 0, 0}));
}

TEST(Texture, FloatColoursRoundAndClampToBytes) {
    Texture t(1, 1);
    t.setPixel(0, 0, {1.5f, -0.2f, 0.5f, 0.25f});
    // Values outside 0..1 clamp first; 0.5 * 255 = 127.5 rounds to 128 and 0.25 * 255 = 63.75 to
    // 64.
    EXPECT_EQ(t.getPixel32(0, 0), (Rgba8{255, 0, 128, 64}));
    Color c = t.getPixel(0, 0);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.b, 128 / 255.0f);
}

TEST(Texture, Rgb8ReadsOpaqueAndIgnoresAlpha) {
    Texture t(2, 1, TextureFormat::RGB8);
    // Two pixels of three bytes, with no padding to a multiple of four.
    EXPECT_EQ(t.rowBytes(), 6u);
    t.setPixel32(1, 0, {7, 8, 9, 10});
    EXPECT_EQ(t.getPixel32(1, 0), (Rgba8{7, 8, 9, 255}));
}

TEST(Texture, PngRoundTripKeepsEveryPixel) {
    struct Case {
        int width, height;
        TextureFormat format;
    };
    for (Case c : {Case{37, 23, TextureFormat::RGBA8}, Case{1, 1, TextureFormat::RGBA8},
                   Case{19, 5, TextureFormat::RGB8}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The seed follows from the width, so each case has its own content.
        Texture source = randomTexture(c.width, c.height, c.format, uint32_t(c.width * 31));
        std::vector<uint8_t> png = source.encodePNG();
        ASSERT_FALSE(png.empty());
        Texture decoded(512, 512);
        ASSERT_TRUE(decoded.loadImage(png));
        ASSERT_EQ(decoded.width(), c.width);
        ASSERT_EQ(decoded.height(), c.height);
        // Loading gives RGBA8 even for the RGB8 source. The comparison still holds because RGB8
        // pixels read with alpha 255.
        EXPECT_EQ(decoded.format(), TextureFormat::RGBA8);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(decoded.getPixel32(x, y), source.getPixel32(x, y)) << x << "," << y;
    }
}

TEST(Texture, EmptyTextureEncodesToNothing) {
    EXPECT_TRUE(Texture().encodePNG().empty());
}

}  // namespace
}  // namespace fw
