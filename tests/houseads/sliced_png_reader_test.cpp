/*
 * Checks a PNG reader that decodes in budgeted steps against the texture's own one-shot decode.
 * Generated pictures are encoded, stepped through to the end and compared pixel by pixel. Damaged
 * variants of such a file must also reach an end, but report failure and hand out no picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "houseads/gif/sliced_png_reader.h"
#include "platform/image/texture.h"

namespace fw::test {
namespace {

// The channels follow different formulas, so swapped channels or shifted rows show up in the
// comparison. Red wraps at 256 (x = 37 gives 259, stored as 3), and alpha stays within 56 to 255.
Texture gradient(int w, int h) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.setPixel32(x, y,
                         {std::uint8_t(x * 7), std::uint8_t(y * 3), std::uint8_t(x ^ y),
                          std::uint8_t(255 - (x + y) % 200)});
    return t;
}

// Steps until finished; the number of steps taken.
int decode(houseads::SlicedPngReader& r, std::size_t budget) {
    // Starts at 1 because the call that finishes is not counted by the loop. step() has to return
    // true on failure too, or damaged files would loop forever.
    int steps = 1;
    while (!r.step(budget)) ++steps;
    return steps;
}

TEST(SlicedPngReaderTest, GivesTheSamePixelsAsTheOneShotDecodeSpreadOverSteps) {
    struct Case {
        int w, h;
        std::size_t budget;
        int atLeastSteps;
    };
    // Steps stop at the first compressed chunk past the budget, so a well-compressed picture
    // overshoots it a little: the step counts are lower bounds.
    const Case cases[] = {
        {1, 1, 65536, 1},  {240, 160, 65536, 1}, {512, 512, 65536, 3},
        {512, 512, 1, 16}, {33, 700, 4096, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::vector<std::uint8_t> file = gradient(c.w, c.h).encodePNG();
        Texture expected;
        ASSERT_TRUE(expected.loadImage(file));
        houseads::SlicedPngReader r(file);
        EXPECT_GE(decode(r, c.budget), c.atLeastSteps);
        ASSERT_FALSE(r.failed());
        auto got = r.take();
        ASSERT_NE(got, nullptr);
        ASSERT_EQ(got->width(), c.w);
        ASSERT_EQ(got->height(), c.h);
        // The four-iterator form also compares lengths, so a short pixel buffer cannot pass.
        EXPECT_TRUE(std::equal(got->pixels().begin(), got->pixels().end(),
                               expected.pixels().begin(), expected.pixels().end()));
    }
}

TEST(SlicedPngReaderTest, DamagedFilesFailWithoutAPicture) {
    std::vector<std::uint8_t> good = gradient(64, 64).encodePNG();
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0xFF;
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so the 40-byte cut ends inside
    // the next chunk's length and type.
    const Case cases[] = {
        {"empty", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"cut after the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 40)},
        {"cut in the image data", std::vector<std::uint8_t>(good.begin(), good.end() - 200)},
        {"a damaged byte in the image data", flipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        houseads::SlicedPngReader r(c.bytes);
        decode(r, 1024);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.take(), nullptr);
    }
}

}  // namespace
}  // namespace fw::test
