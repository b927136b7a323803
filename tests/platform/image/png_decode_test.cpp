// Decoding of the PNG colour types and bit depths a content server may hand out; each case packs
// its samples as libpng expects and names the RGBA8 colour every pixel must come out as.

#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "image_fixtures.h"
#include "platform/image/texture.h"

namespace fw {
namespace {

// One image and the colour each of its pixels must decode to. `spec` feeds writePng, while
// `expected` is worked out separately from the coordinates.
struct PngCase {
    std::string name;
    test::PngSpec spec;
    std::function<Rgba8(int x, int y)> expected;
    // Largest difference allowed per channel, alpha included; 0 asks for an exact match.
    int tolerance = 0;
};

// Packs one sample per entry (already in the bit depth's range) MSB first, rows padded to bytes.
std::vector<uint8_t> pack(int width, int height, int samplesPerPixel, int depth,
                          const std::function<std::vector<uint16_t>(int, int)>& samples) {
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row;
        // Counts bits within this row only. Since it and `row` start afresh for each y, every row
        // begins on a byte boundary, as PNG requires.
        int bitPos = 0;
        for (int x = 0; x < width; ++x) {
            std::vector<uint16_t> s = samples(x, y);
            // A sampler returning the wrong number of channels would shift all later pixels, so it
            // is reported here rather than as a puzzling colour mismatch.
            EXPECT_EQ(int(s.size()), samplesPerPixel);
            for (uint16_t v : s) {
                if (depth == 16) {
                    // High byte first, the order PNG stores 16-bit samples in.
                    row.push_back(uint8_t(v >> 8));
                    row.push_back(uint8_t(v));
                } else if (depth == 8) {
                    row.push_back(uint8_t(v));
                } else {
                    // Opens a zeroed byte whenever the previous one is full. Unused low bits of a
                    // row's last byte therefore stay 0: 11 one-bit samples fill one byte and the
                    // top 3 bits of the next.
                    if (bitPos % 8 == 0) row.push_back(0);
                    // Places the sample below those already in the byte. At depth 2 the third
                    // sample has bitPos 4, so it shifts left by 8 - 2 - 4 = 2 and lands in bits 3
                    // and 2. A value too large for the depth would spill into its neighbours.
                    row.back() |= uint8_t(v << (8 - depth - bitPos % 8));
                    bitPos += depth;
                }
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Fills in the size, format and packed rows. Palette and transparency stay empty, so cases needing
// them set those fields on the result before it is written.
test::PngSpec spec(int w, int h, int colorType, int depth, int samplesPerPixel,
                   const std::function<std::vector<uint16_t>(int, int)>& samples,
                   bool interlaced = false) {
    test::PngSpec s;
    s.width = w;
    s.height = h;
    s.colorType = colorType;
    s.bitDepth = depth;
    s.interlaced = interlaced;
    s.rows = pack(w, h, samplesPerPixel, depth, samples);
    return s;
}

// Scales 0..65535 to 0..255, rounding to nearest: 13000 gives 3347767 / 65535 = 51. The largest
// product plus the rounding term still fits in 32 bits.
uint8_t to8(uint16_t v16) {
    return uint8_t((v16 * 255u + 32767u) / 65535u);
}

// Each entry states its pixels twice, as samples in the file's own depth and as the RGBA8 result.
// Widths at low depths are picked so that rows end partway through a byte, which exposes padding
// mistakes.
std::vector<PngCase> cases() {
    std::vector<PngCase> list;
    list.push_back({"gray8",
                    spec(5, 3, PNG_COLOR_TYPE_GRAY, 8, 1,
                         [](int x, int y) { return std::vector<uint16_t>{uint16_t(x * 50 + y)}; }),
                    [](int x, int y) {
                        // The peak is 4 * 50 + 2 = 202, so no value wraps and every pixel has its
                        // own gray.
                        uint8_t v = uint8_t(x * 50 + y);
                        return Rgba8{v, v, v, 255};
                    }});
    list.push_back({"gray1",
                    spec(11, 2, PNG_COLOR_TYPE_GRAY, 1, 1,
                         [](int x, int y) { return std::vector<uint16_t>{uint16_t((x + y) % 2)}; }),
                    [](int x, int y) {
                        // One-bit gray has just the two extremes, so a set bit must become 255 and
                        // not 1.
                        uint8_t v = (x + y) % 2 ? 255 : 0;
                        return Rgba8{v, v, v, 255};
                    }});
    list.push_back({"gray4",
                    spec(7, 2, PNG_COLOR_TYPE_GRAY, 4, 1,
                         [](int x, int) { return std::vector<uint16_t>{uint16_t(x)}; }),
                    [](int x, int) {
                        // Four-bit gray spreads over the full range by 255 / 15 = 17, so sample 6
                        // becomes 102.
                        uint8_t v = uint8_t(x * 17);
                        return Rgba8{v, v, v, 255};
                    }});
    list.push_back({"grayAlpha8",
                    spec(4, 4, PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2,
                         [](int x, int y) {
                             return std::vector<uint16_t>{uint16_t(x * 60), uint16_t(y * 80)};
                         }),
                    [](int x, int y) {
                        uint8_t v = uint8_t(x * 60);
                        // Row 0 has alpha 0 yet keeps its gray, so a decoder that clears or
                        // premultiplies transparent pixels fails here.
                        return Rgba8{v, v, v, uint8_t(y * 80)};
                    }});
    list.push_back({"gray16",
                    spec(6, 2, PNG_COLOR_TYPE_GRAY, 16, 1,
                         [](int x, int) { return std::vector<uint16_t>{uint16_t(x * 13000)}; }),
                    [](int x, int) {
                        // The tolerance of 1 below accepts both common ways to drop to 8 bits:
                        // 13000 rounds to 51, but its high byte alone is 50.
                        uint8_t v = to8(uint16_t(x * 13000));
                        return Rgba8{v, v, v, 255};
                    },
                    1});
    list.push_back({"rgba16",
                    spec(3, 3, PNG_COLOR_TYPE_RGBA, 16, 4,
                         [](int x, int y) {
                             // Every channel gets a different formula, so swapped channels show
                             // up. The largest product is 60000, within 16 bits.
                             return std::vector<uint16_t>{uint16_t(x * 30000), uint16_t(y * 30000),
                                                          0xFFFF, uint16_t(0x8000 + x)};
                         }),
                    [](int x, int y) {
                        return Rgba8{to8(uint16_t(x * 30000)), to8(uint16_t(y * 30000)), 255,
                                     to8(uint16_t(0x8000 + x))};
                    },
                    1});
    list.push_back(
        {"rgb16",
         spec(2, 2, PNG_COLOR_TYPE_RGB, 16, 3,
              [](int x, int y) {
                  return std::vector<uint16_t>{0, uint16_t(x * 65535), uint16_t(y * 65535)};
              }),
         [](int x, int y) {
             // Samples are only 0 or 65535, which reach 0 and 255 under either rounding or
             // truncation, so this case can demand exact values.
             return Rgba8{0, uint8_t(x * 255), uint8_t(y * 255), 255};
         }});

    PngCase palette{
        "palette8WithAlpha",
        spec(4, 2, PNG_COLOR_TYPE_PALETTE, 8, 1,
             [](int x, int) { return std::vector<uint16_t>{uint16_t(x % 3)}; }),
        [](int x, int) {
            // The colour of entry 0 is expected even though its alpha is 0.
            const Rgba8 entries[] = {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}};
            return entries[x % 3];
        }};
    palette.spec.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    // Two alphas for three entries: PNG treats entries past the end of the list as opaque, hence
    // 255 for the blue one.
    palette.spec.trnsAlpha = {0, 128};
    list.push_back(palette);

    PngCase palette2{"palette2",
                     spec(9, 1, PNG_COLOR_TYPE_PALETTE, 2, 1,
                          [](int x, int) { return std::vector<uint16_t>{uint16_t(x % 4)}; }),
                     [](int x, int) {
                         // Computes the palette entry instead of looking it up: index 2 gives 120,
                         // 135, 7, the third triple of the palette below. With no alphas set, all
                         // pixels are opaque.
                         uint8_t v = uint8_t((x % 4) * 60);
                         return Rgba8{v, uint8_t(255 - v), 7, 255};
                     }};
    palette2.spec.palette = {0, 255, 7, 60, 195, 7, 120, 135, 7, 180, 75, 7};
    list.push_back(palette2);

    PngCase keyed{"rgb8ColourKey",
                  spec(3, 1, PNG_COLOR_TYPE_RGB, 8, 3,
                       [](int x, int) {
                           return std::vector<uint16_t>{uint16_t(x * 100), 5, 6};
                       }),
                  [](int x, int) {
                      // Only x = 1 produces (100, 5, 6), which equals the key set below. That
                      // pixel turns transparent but keeps its colour, while its neighbours differ
                      // from the key in red alone.
                      return Rgba8{uint8_t(x * 100), 5, 6, uint8_t(x == 1 ? 0 : 255)};
                  }};
    keyed.spec.hasTrnsColor = true;
    keyed.spec.trnsColor[0] = 100;
    keyed.spec.trnsColor[1] = 5;
    keyed.spec.trnsColor[2] = 6;
    list.push_back(keyed);

    // Shared by the sampler and the expectation, so the pixels must come back unchanged. Nothing
    // wraps at 13x11, and alpha runs from 255 down to 243.
    auto pattern = [](int x, int y) {
        return Rgba8{uint8_t(x * 19), uint8_t(y * 23), uint8_t((x * y) % 256), uint8_t(255 - x)};
    };
    // Neither 13 nor 11 is a multiple of 8, so the Adam7 passes have to cope with incomplete 8x8
    // tiles at the right and bottom.
    list.push_back({"interlacedRgba8",
                    spec(
                        13, 11, PNG_COLOR_TYPE_RGBA, 8, 4,
                        [pattern](int x, int y) {
                            Rgba8 p = pattern(x, y);
                            return std::vector<uint16_t>{p.r, p.g, p.b, p.a};
                        },
                        true),
                    pattern});
    list.push_back(
        {"interlacedGray2",
         spec(
             10, 9, PNG_COLOR_TYPE_GRAY, 2, 1,
             [](int x, int y) { return std::vector<uint16_t>{uint16_t((x + y) % 4)}; }, true),
         [](int x, int y) {
             // Two-bit gray spreads by 255 / 3 = 85. Interlacing at this depth also makes the
             // decoder place pixels that share a byte.
             uint8_t v = uint8_t(((x + y) % 4) * 85);
             return Rgba8{v, v, v, 255};
         }});
    return list;
}

// Writes and loads every case, then compares every pixel. The fatal assertions return from the
// whole test, so the first mismatch hides any later cases; the trace names the one that failed.
TEST(PngDecode, EveryColourTypeBecomesRgba8) {
    for (const PngCase& c : cases()) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = test::writePng(c.spec);
        // The starting size matches no case, so a load that left the texture alone would be caught
        // by the size checks.
        Texture t(512, 512);
        ASSERT_TRUE(t.loadImage(file));
        ASSERT_EQ(t.width(), c.spec.width);
        ASSERT_EQ(t.height(), c.spec.height);
        ASSERT_EQ(t.format(), TextureFormat::RGBA8);
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                Rgba8 got = t.getPixel32(x, y), want = c.expected(x, y);
                // The channels are promoted to int before subtracting, so differences can go
                // negative without wrapping.
                bool close = std::abs(got.r - want.r) <= c.tolerance &&
                             std::abs(got.g - want.g) <= c.tolerance &&
                             std::abs(got.b - want.b) <= c.tolerance &&
                             std::abs(got.a - want.a) <= c.tolerance;
                ASSERT_TRUE(close)
                    << "at " << x << "," << y << " got " << int(got.r) << "," << int(got.g) << ","
                    << int(got.b) << "," << int(got.a) << " want " << int(want.r) << ","
                    << int(want.g) << "," << int(want.b) << "," << int(want.a);
            }
        }
    }
}

}  // namespace
}  // namespace fw
