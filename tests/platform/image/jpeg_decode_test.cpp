/*
 * Checks JPEG loading through Texture::loadImage with files made by writeJpeg. JPEG is lossy, so
 * the images are large flat areas, sampled away from colour borders and compared within a
 * tolerance. Alpha has no such slack and must be exactly 255. Baseline, progressive, gray and CMYK
 * files are covered.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "image_fixtures.h"
#include "platform/image/texture.h"

namespace fw {
namespace {

constexpr int kSide = 32;
const Rgba8 kQuadrants[4] = {
    {220, 30, 30, 255}, {30, 200, 40, 255}, {20, 40, 210, 255}, {250, 250, 250, 255}};

Rgba8 quadrantAt(int x, int y) {
    // Row times two plus column: (24, 8) gives 0 * 2 + 1, the green entry.
    return kQuadrants[(y >= kSide / 2) * 2 + (x >= kSide / 2)];
}

void expectNear(Rgba8 got, Rgba8 want, int tolerance) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_EQ(got.a, 255);
}

std::vector<uint8_t> rgbQuadrants() {
    std::vector<uint8_t> s;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            Rgba8 c = quadrantAt(x, y);
            s.insert(s.end(), {c.r, c.g, c.b});
        }
    return s;
}

TEST(JpegDecode, ColourFilesComeOutOpaqueWithTheirColours) {
    for (test::JpegKind kind : {test::JpegKind::Rgb, test::JpegKind::ProgressiveRgb}) {
        SCOPED_TRACE(kind == test::JpegKind::Rgb ? "baseline" : "progressive");
        std::vector<uint8_t> file = test::writeJpeg(kSide, kSide, kind, rgbQuadrants());
        // Begins at another size, so the checks below prove that loading resizes the texture.
        Texture t(512, 512);
        ASSERT_TRUE(t.loadImage(file));
        ASSERT_EQ(t.width(), kSide);
        ASSERT_EQ(t.height(), kSide);
        EXPECT_EQ(t.format(), TextureFormat::RGBA8);
        // Quadrant centres, away from the blurred borders between colours.
        for (int qy : {kSide / 4, 3 * kSide / 4})
            for (int qx : {kSide / 4, 3 * kSide / 4})
                expectNear(t.getPixel32(qx, qy), quadrantAt(qx, qy), 12);
    }
}

TEST(JpegDecode, GrayscaleSpreadsToAllChannels) {
    // The left half is 100 and the right half 200. The border falls at x = 8, on the edge of an
    // 8x8 JPEG block, so each block is flat and compresses with little error.
    std::vector<uint8_t> samples(16 * 8, 100);
    for (int x = 8; x < 16; ++x)
        for (int y = 0; y < 8; ++y) samples[std::size_t(y * 16 + x)] = 200;
    Texture t;
    ASSERT_TRUE(t.loadImage(test::writeJpeg(16, 8, test::JpegKind::Gray, samples)));
    expectNear(t.getPixel32(2, 4), {100, 100, 100, 255}, 4);
    expectNear(t.getPixel32(13, 4), {200, 200, 200, 255}, 4);
}

TEST(JpegDecode, AdobeCmykIsConvertedToRgb) {
    // Adobe files store ink inverted: 255 means no ink.
    struct Ink {
        uint8_t c, m, y, k;
        Rgba8 expected;
    };
    // With inverted ink each channel comes out as ink times k over 255. The first entry has no
    // cyan and full magenta and yellow, which is red; the last has only black ink at 128, so 255 *
    // 128 / 255 gives gray 128.
    const Ink inks[] = {{255, 0, 0, 255, {255, 0, 0, 255}},
                        {0, 255, 255, 255, {0, 255, 255, 255}},
                        {255, 255, 255, 128, {128, 128, 128, 255}}};
    for (const Ink& ink : inks) {
        std::vector<uint8_t> samples;
        for (int i = 0; i < 16 * 16; ++i)
            samples.insert(samples.end(), {ink.c, ink.m, ink.y, ink.k});
        Texture t;
        ASSERT_TRUE(t.loadImage(test::writeJpeg(16, 16, test::JpegKind::AdobeCmyk, samples)));
        expectNear(t.getPixel32(8, 8), ink.expected, 8);
    }
}

}  // namespace
}  // namespace fw
