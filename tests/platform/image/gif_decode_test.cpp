// The GIF decoder against giflib-made fixtures: composited frames compared pixel by pixel with
// stb_image's loader where both define the result, and hand-checked where stb differs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "gif_fixtures.h"
#include "platform/image/gif.h"
#include "platform/image/gif_compositor.h"
#include "stb_gif.h"

namespace fw {
namespace {

using test::GifFixture;
using test::GifFixtureFrame;
using test::Rgb;

// Fixture indices run from 0 to 7, one for each entry. The colours all differ, so a wrong index
// shows up as a wrong pixel.
const std::vector<Rgb> kPalette = {{10, 20, 30},  {200, 0, 0},   {0, 200, 0},   {0, 0, 200},
                                   {250, 250, 0}, {0, 250, 250}, {250, 0, 250}, {255, 255, 255}};

// Fills a frame with (x * 3 + y * 5 + seed) % 8, so neighbours differ along rows and columns and a
// shifted or swapped row is noticed. For example, pixel (3, 2) with seed 0 is 19 % 8 = 3. The
// delay is in hundredths of a second.
GifFixtureFrame pattern(int left, int top, int width, int height, int seed, int disposal = 1,
                        int delay = 10) {
    GifFixtureFrame f = test::solidFrame(left, top, width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f.indices[std::size_t(y * width + x)] = uint8_t((x * 3 + y * 5 + seed) % 8);
    f.disposal = disposal;
    f.delay = delay;
    return f;
}

// Gives every fixture the shared palette. Tests that need a background index, a loop count or
// another disposal change the returned fixture afterwards.
GifFixture screen(int width, int height, std::vector<GifFixtureFrame> frames) {
    GifFixture fx;
    fx.width = width;
    fx.height = height;
    fx.palette = kPalette;
    fx.frames = std::move(frames);
    return fx;
}

// Hides every second pixel in storage order. As the width of 13 is odd, the hidden pixels form a
// checkerboard, and the first frame must show through them. Pixels whose pattern index was already
// 5 are hidden as well.
GifFixture transparency() {
    GifFixtureFrame over = pattern(0, 0, 13, 9, 4);
    for (std::size_t i = 0; i < over.indices.size(); i += 2) over.indices[i] = 5;
    over.transparent = 5;
    return screen(13, 9, {pattern(0, 0, 13, 9, 0), over});
}

// Rows of the transparent index broken by one pixel at the end or the start of every 8, a
// wholly transparent row, one broken every 9 pixels and one without any: long skips, skips cut
// short by a single pixel and their ragged ends are all drawn.
GifFixture transparentRuns() {
    // The frame covers columns 3 to 39 and rows 1 to 5 of a 41 x 7 screen, so a skip that runs too
    // far would land on visible first-frame pixels around it.
    GifFixtureFrame over = pattern(3, 1, 37, 5, 4);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x) {
            // With 37 columns the ends are uneven. Row 0 keeps columns 7, 15, 23 and 31 and then
            // ends in five transparent pixels, while row 1 starts with a kept pixel and ends in
            // four transparent ones.
            const bool kept = y == 0   ? x % 8 == 7
                              : y == 1 ? x % 8 == 0
                              : y == 2 ? false
                              : y == 3 ? x % 9 == 4
                                       : true;
            // Index 6 becomes the transparent one below, so a kept pixel that happens to have it
            // is moved to 1. Otherwise extra holes would break the intended run lengths.
            uint8_t& index = over.indices[std::size_t(y * 37 + x)];
            if (!kept)
                index = 6;
            else if (index == 6)
                index = 1;
        }
    over.transparent = 6;
    return screen(41, 7, {pattern(0, 0, 41, 7, 0), over});
}

// Three interlaced frames of 11, 3 and 1 rows. The short ones leave some passes without any row,
// which the row order must step over.
GifFixture interlaced() {
    GifFixtureFrame big = pattern(0, 0, 13, 11, 2);
    big.interlace = true;
    GifFixtureFrame small = pattern(4, 5, 6, 3, 6);  // Fewer rows than the first pass's step.
    small.interlace = true;
    GifFixtureFrame one = pattern(1, 1, 5, 1, 1);
    one.interlace = true;
    return screen(13, 11, {big, small, one});
}

// The local palettes have four colours, so indices are reduced modulo 4 to stay inside them. The
// last frame also makes index 2 of its own palette transparent, which must apply to that frame's
// table and not to the shared one.
GifFixture localPalette() {
    GifFixtureFrame local = pattern(2, 2, 8, 5, 1);
    for (uint8_t& i : local.indices) i %= 4;
    local.palette = {{1, 2, 3}, {90, 80, 70}, {33, 66, 99}, {240, 120, 60}};
    GifFixtureFrame transparentLocal = pattern(5, 0, 8, 9, 3);
    for (uint8_t& i : transparentLocal.indices) i %= 4;
    transparentLocal.palette = {{7, 7, 7}, {70, 140, 210}, {5, 250, 5}, {250, 5, 5}};
    transparentLocal.transparent = 2;
    return screen(13, 9, {pattern(0, 0, 13, 9, 0), local, transparentLocal});
}

// Frame 1 is the one that gets cleared, and frames 2 and 3 lie outside its area, so the cleared
// area stays visible to the end. Column 6 is never drawn at all.
GifFixture restoreBackground() {
    // The restored area was empty before the frame, where stb's reading of disposal 2 agrees.
    return screen(13, 9,
                  {pattern(0, 0, 6, 9, 0), pattern(7, 0, 6, 5, 1, 2), pattern(7, 5, 6, 4, 2),
                   pattern(0, 0, 2, 2, 3)});
}

// Frames 1 and 3 are both undone after showing, and their rectangles share the pixel (8, 6). That
// pixel must return to frame 0's colour twice.
GifFixture restorePrevious() {
    return screen(13, 9,
                  {pattern(0, 0, 13, 9, 0), pattern(3, 2, 6, 5, 1, 3), pattern(0, 0, 2, 2, 2),
                   pattern(8, 6, 5, 3, 4, 3), pattern(0, 8, 3, 1, 5)});
}

struct StbCase {
    const char* name;
    GifFixture fixture;
};

// Found by GoogleTest through the namespace of StbCase, so a failing case prints its name instead
// of the raw bytes of the struct.
void PrintTo(const StbCase& c, std::ostream* os) {
    *os << c.name;
}

class GifMatchesStb : public testing::TestWithParam<StbCase> {};

// Writes the fixture as GIF bytes, decodes them with both decoders and compares every frame. Sizes
// and frame counts are asserted first, because the loops below index stb's output using our
// dimensions.
TEST_P(GifMatchesStb, FrameByFrame) {
    const std::vector<uint8_t> bytes = test::writeGif(GetParam().fixture);
    std::string error;
    std::optional<GifImage> ours = decodeGif(bytes, &error);
    ASSERT_TRUE(ours) << error;
    std::optional<test::StbGif> theirs = test::stbDecodeGif(bytes);
    ASSERT_TRUE(theirs);
    ASSERT_EQ(ours->width, theirs->width);
    ASSERT_EQ(ours->height, theirs->height);
    ASSERT_EQ(ours->frames.size(), theirs->frames.size());
    for (std::size_t k = 0; k < ours->frames.size(); ++k) {
        const Texture& t = *ours->frames[k].texture;
        ASSERT_EQ(t.width(), ours->width);
        ASSERT_EQ(t.height(), ours->height);
        ASSERT_EQ(t.format(), TextureFormat::RGBA8);
        // Our delay is in seconds and stb's in milliseconds. A fixture delay of 7 hundredths is
        // 0.07 here and 70 there.
        EXPECT_EQ(ours->frames[k].delay * 1000, float(theirs->delaysMs[k])) << "frame " << k;
        const std::vector<uint8_t>& expected = theirs->frames[k];
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                // stb's frames are packed rows of four bytes a pixel. With a width of 13, pixel
                // (2, 1) starts at byte (13 + 2) * 4 = 60.
                const uint8_t* e = &expected[(std::size_t(y) * std::size_t(t.width()) + x) * 4];
                const Rgba8 want{e[0], e[1], e[2], e[3]};
                ASSERT_EQ(t.getPixel32(x, y), want) << "frame " << k << " at " << x << ", " << y;
            }
        }
    }
}

// These fixtures avoid the points where the decoders differ, such as a cleared area that had been
// drawn on before. The names become part of the test names, so they use letters and underscores
// only.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, GifMatchesStb,
    testing::Values(
        StbCase{"single", screen(13, 9, {pattern(0, 0, 13, 9, 0, 0, 7)})},
        StbCase{"unspecified", screen(13, 9,
                                      {pattern(0, 0, 13, 9, 0, 0), pattern(2, 1, 5, 4, 3, 0),
                                       pattern(6, 4, 7, 5, 5, 0)})},
        StbCase{"keep", screen(13, 9,
                               {pattern(0, 0, 13, 9, 0), pattern(2, 1, 5, 4, 3, 1, 20),
                                pattern(6, 4, 7, 5, 5, 1, 3)})},
        StbCase{"restore_background", restoreBackground()}, StbCase{"transparency", transparency()},
        StbCase{"transparent_runs", transparentRuns()}, StbCase{"interlaced", interlaced()},
        StbCase{"local_palette", localPalette()},
        StbCase{"delays", screen(5, 4,
                                 {pattern(0, 0, 5, 4, 0, 1, 2), pattern(0, 0, 3, 3, 1, 1, 5),
                                  pattern(1, 1, 4, 3, 2, 1, 50), pattern(0, 0, 5, 4, 3, 1, 250)})}),
    [](const testing::TestParamInfo<StbCase>& info) { return std::string(info.param.name); });

// The opaque pixel expected for a palette index. The index is not checked and must be from 0 to 7.
Rgba8 colour(int index) {
    return {kPalette[std::size_t(index)][0], kPalette[std::size_t(index)][1],
            kPalette[std::size_t(index)][2], 255};
}
// Expected wherever nothing has been drawn or a frame has been cleared.
constexpr Rgba8 kClear{0, 0, 0, 0};

// A failed decode is recorded without stopping the test and gives an image with no frames, so
// callers check the frame count before indexing.
GifImage decoded(const GifFixture& fx) {
    std::string error;
    std::optional<GifImage> image = decodeGif(test::writeGif(fx), &error);
    EXPECT_TRUE(image) << error;
    return image ? std::move(*image) : GifImage{};
}

// Where stb reads the file differently, the expected pixels are stated here.
struct Probe {
    std::size_t frame;
    // Measured on the whole screen from its top-left corner, as frame positions are, and not
    // within the frame's own rectangle.
    int x, y;
    Rgba8 expected;
};
struct CompositeCase {
    const char* name;
    GifFixture fixture;
    std::vector<Probe> probes;
};

TEST(GifDecode, CompositesWhereOtherDecodersDiffer) {
    // Background index 4 is yellow and no frame draws with it, so clearing to the background
    // colour instead of to transparent would show at once. The second frame overlaps the first at
    // (1, 1), where both the drawing and the later clearing are probed.
    GifFixture background =
        screen(4, 4, {test::solidFrame(0, 0, 2, 2, 1), test::solidFrame(1, 1, 2, 2, 2)});
    background.background = 4;
    background.frames[0].disposal = 2;
    background.frames[1].disposal = 2;
    background.frames.push_back(test::solidFrame(3, 3, 1, 1, 3));

    // Nothing lies under the first frame, so undoing it must leave an empty screen on which only
    // the second frame's single pixel is set.
    GifFixture firstRestored =
        screen(4, 4, {test::solidFrame(0, 0, 4, 4, 1), test::solidFrame(0, 0, 1, 1, 2)});
    firstRestored.frames[0].disposal = 3;

    // Of the first frame only the 2 x 2 corner from (2, 2) is visible. The second lies wholly
    // outside yet still counts as a frame that repeats the picture. The third is cut from 9 to 4
    // pixels wide, and clearing it also removes the first frame's pixels in row 3.
    GifFixture clipped = screen(4, 4,
                                {test::solidFrame(2, 2, 4, 4, 5), test::solidFrame(10, 10, 2, 2, 6),
                                 test::solidFrame(0, 3, 9, 1, 7)});
    clipped.frames[2].disposal = 2;
    clipped.frames.push_back(test::solidFrame(0, 0, 1, 1, 1));

    // Traced as one row, with _ for clear: frame 0 shows 1111 and frame 1 shows 2211, which is
    // cleared to __11. Frame 2 shows 3_11 and is restored to __11, so frame 3 shows __14.
    GifFixture twoBack = screen(4, 1,
                                {test::solidFrame(0, 0, 4, 1, 1), test::solidFrame(0, 0, 2, 1, 2),
                                 test::solidFrame(0, 0, 1, 1, 3), test::solidFrame(3, 0, 1, 1, 4)});
    twoBack.frames[1].disposal = 2;  // Cleared after it shows...
    twoBack.frames[2].disposal = 3;  // ...so restoring under frame 2 gives the cleared pixel.

    // Expected indices follow from the pattern formula. In the first case, pixel (8, 6) of frame 0
    // is (24 + 30) % 8 = 6. Frame 3 covers it with its own first pixel, index 4, and frame 4 must
    // show 6 again.
    const std::vector<CompositeCase> cases = {
        {"restore to previous puts back what was under the frame",
         restorePrevious(),
         {{1, 3, 2, colour(1)},
          {2, 3, 2, colour(3)},
          {2, 0, 0, colour(2)},
          {2, 8, 6, colour(6)},
          {3, 8, 6, colour(4)},
          {4, 8, 6, colour(6)},
          {4, 0, 8, colour(5)},
          {4, 3, 2, colour(3)}}},
        {"restore to background clears to transparent, not the background colour",
         background,
         {{0, 0, 0, colour(1)},
          {0, 3, 3, kClear},
          {1, 0, 0, kClear},
          {1, 1, 1, colour(2)},
          {2, 1, 1, kClear},
          {2, 2, 2, kClear},
          {2, 3, 3, colour(3)}}},
        {"restore to previous on the first frame gives the empty screen",
         firstRestored,
         {{0, 2, 2, colour(1)}, {1, 0, 0, colour(2)}, {1, 1, 0, kClear}, {1, 3, 3, kClear}}},
        {"frames reaching past the screen are clipped",
         clipped,
         {{0, 1, 1, kClear},
          {0, 2, 2, colour(5)},
          {0, 3, 3, colour(5)},
          {1, 3, 3, colour(5)},
          {2, 0, 3, colour(7)},
          {2, 3, 3, colour(7)},
          {2, 3, 2, colour(5)},
          {3, 0, 3, kClear},
          {3, 3, 3, kClear},
          {3, 0, 0, colour(1)},
          {3, 2, 2, colour(5)}}},
        {"restore to previous after a cleared frame",
         twoBack,
         {{2, 0, 0, colour(3)},
          {2, 1, 0, kClear},
          {3, 0, 0, kClear},
          {3, 2, 0, colour(1)},
          {3, 3, 0, colour(4)}}},
    };
    for (const CompositeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GifImage image = decoded(c.fixture);
        for (const Probe& p : c.probes) {
            // Must stay fatal, because the next line indexes the frames without a check.
            ASSERT_LT(p.frame, image.frames.size());
            EXPECT_EQ(image.frames[p.frame].texture->getPixel32(p.x, p.y), p.expected)
                << "frame " << p.frame << " at " << p.x << ", " << p.y;
        }
    }
}

TEST(GifDecode, DelaysAndLoopCount) {
    GifFixture fx = screen(2, 2, {});
    // The delay also serves as the pattern's seed. Values of 0 and 1 hundredths are read as 0.1
    // seconds, while 2 and above are taken literally, up to 655.35 seconds for the largest 16-bit
    // value.
    for (int delay : {0, 1, 2, 7, 100, 65535})
        fx.frames.push_back(pattern(0, 0, 2, 2, delay, 1, delay));
    fx.frames.push_back(pattern(0, 0, 2, 2, 0));
    // A frame without its control block has no delay to read, and 0.1 seconds is expected for it.
    fx.frames.back().control = false;
    const std::vector<float> expected = {0.1f, 0.1f, 0.02f, 0.07f, 1.0f, 655.35f, 0.1f};

    struct LoopCase {
        int written;
        int read;
    };
    for (LoopCase loop :
         {LoopCase{-1, -1}, LoopCase{0, 0}, LoopCase{3, 3}, LoopCase{65535, 65535}}) {
        SCOPED_TRACE(loop.written);
        // The frames stay the same from case to case; just the loop count changes, and it must
        // come back as it was set.
        fx.loop = loop.written;
        GifImage image = decoded(fx);
        EXPECT_EQ(image.loopCount, loop.read);
        ASSERT_EQ(image.frames.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_FLOAT_EQ(image.frames[k].delay, expected[k]) << "frame " << k;
    }
}

// Bytes giflib would never write, assembled by hand.
std::vector<uint8_t> rawOneFrame(int paletteBits, uint8_t codeSize, std::vector<uint8_t> indices,
                                 std::vector<uint8_t> extension = {}) {
    // Builds an image one row high and as wide as the index list. The code size is independent of
    // the palette size, so a caller can store indices that the palette does not have.
    test::RawFrame f;
    f.width = int(indices.size());
    f.codeSize = codeSize;
    f.data = test::lzwLiterals(codeSize, indices);
    f.extension = std::move(extension);
    return test::assembleGif(f.width, 1, paletteBits, {f});
}

TEST(GifDecode, AcceptsWhatPlayersAccept) {
    // The bytes are introducer, label, block size, a flag byte with just the transparency bit set,
    // a delay of 5 stored low byte first, the transparent index and the terminator.
    const std::vector<uint8_t> gce = {0x21, 0xF9, 4, 0x01, 5, 0, 200, 0};  // Transparent 200.
    const std::vector<uint8_t> comment = {0x21, 0xFE, 3, 'h', 'e', 'y', 0};
    std::vector<uint8_t> withComment = rawOneFrame(1, 2, {1, 0, 1});
    // 13 bytes of header and screen descriptor and 6 bytes of a two-colour palette come first, so
    // the comment lands just before the image data.
    withComment.insert(withComment.begin() + 13 + 6, comment.begin(), comment.end());
    std::vector<uint8_t> noTrailer = rawOneFrame(1, 2, {1, 0, 1});
    // The trailer is the single last byte, so the frame before it remains complete.
    noTrailer.pop_back();
    std::vector<uint8_t> version87 = rawOneFrame(1, 2, {0, 1});
    // Byte 4 is the 9 in the signature GIF89a.
    version87[4] = '7';

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<Rgba8> row;  // Frame 0's only row.
    };
    const Rgba8 black{0, 0, 0, 255}, white{255, 255, 255, 255};
    // The palette holds black and white only. Index 200 in the first case is accepted because it
    // is the transparent one; the same index without that extension is refused in the test of
    // damaged files.
    const std::vector<Case> cases = {
        {"a transparent index past the palette",
         rawOneFrame(1, 8, {1, 200, 0}, gce),
         {white, kClear, black}},
        {"a comment extension", withComment, {white, black, white}},
        {"no trailer after a whole frame", noTrailer, {white, black, white}},
        {"a GIF87a file", version87, {black, white}},
        {"codes wider than the palette",
         rawOneFrame(1, 8, {0, 1, 1, 0}),
         {black, white, white, black}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::optional<GifImage> image = decodeGif(c.bytes, &error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->frames.size(), 1u);
        // Keeps the loop below within the expected row.
        ASSERT_EQ(image->width, int(c.row.size()));
        for (int x = 0; x < image->width; ++x)
            EXPECT_EQ(image->frames[0].texture->getPixel32(x, 0), c.row[std::size_t(x)]) << x;
    }
}

// A screen of the given size with `frames` frames (of its full size unless given) whose data is
// one literal: the scan must refuse them from the descriptors alone.
std::vector<uint8_t> descriptorsOnly(int width, int height, int frames, int frameW = 0,
                                     int frameH = 0) {
    test::RawFrame f;
    f.width = frameW > 0 ? frameW : width;
    f.height = frameH > 0 ? frameH : height;
    f.data = test::lzwLiterals(2, std::vector<uint8_t>{0});
    // Every frame is a copy of the same descriptor and its tiny data, so even the cases of
    // thousands of pixels a side cost few bytes to build.
    return test::assembleGif(width, height, 1, std::vector<test::RawFrame>(std::size_t(frames), f));
}

TEST(GifDecode, RefusesDamagedAndHostileFiles) {
    // The cuts below count from the start of this file: 13 bytes of header, 24 of palette (8
    // colours of 3 bytes), 8 of control extension and then a 10-byte descriptor.
    const std::vector<uint8_t> good = test::writeGif(restorePrevious());
    auto cut = [&](std::size_t size) {
        return std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(size));
    };
    test::RawFrame emptyFrame;
    emptyFrame.width = 0;
    emptyFrame.data = test::lzwLiterals(2, std::vector<uint8_t>{});
    // Becomes a frame without colours when assembled with zero palette bits, since it brings no
    // local palette either.
    test::RawFrame noPalette;
    noPalette.data = test::lzwLiterals(2, std::vector<uint8_t>{0});
    // Placed on a screen only 8 pixels wide, so the side limit has to be applied to the frame's
    // own rectangle as well as to the screen.
    test::RawFrame wide;
    wide.width = 5000;
    wide.data = noPalette.data;
    // Codes past the table: after a clear only literals and the next free code are valid.
    test::RawFrame badCode;
    badCode.width = 4;
    // After the length byte, 0xC4 0x0B read from the low bit gives the codes 4, 0, 7 and 5. Clear
    // is 4 and end is 5, so the next free code is 6 and 7 is out of reach.
    badCode.data = {2, 0xC4, 0x0B, 0};  // 3-bit codes: clear, 0, then 7 (not yet defined), end.
    std::vector<uint8_t> unknownRecord = rawOneFrame(1, 2, {1});
    // Overwrites the trailer, which sits at byte 34: 13 header, 6 palette, 10 descriptor, 1 code
    // size and 4 bytes of data blocks come before it.
    unknownRecord.back() = 0x99;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    // Each text is a fragment that the message must contain. For the memory limit, one 4096 x 4096
    // frame takes 64 MiB at four bytes a pixel, so four frames reach 256 MiB exactly and the fifth
    // exceeds it.
    const std::vector<Case> cases = {
        {"nothing", {}, "not a GIF file"},
        {"a signature only", {'G', 'I', 'F', '8', '9', 'a'}, "not a GIF file"},
        {"not a GIF", {'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "not a GIF file"},
        {"cut in the global palette", cut(20), "not a GIF file"},
        {"cut after an extension's introducer", cut(13 + 24 + 1), "data ends inside an extension"},
        {"cut in an extension's block", cut(13 + 24 + 4), "data ends inside an extension"},
        {"cut in the first descriptor", cut(13 + 24 + 8 + 5), "descriptor"},
        {"cut in the first frame's data", cut(good.size() / 3), "data ends inside"},
        {"cut in the last frame's data", cut(good.size() - 4), "data ends inside"},
        {"an LZW code size over 12", rawOneFrame(1, 13, {0}), "LZW minimum code size 13 over 8"},
        {"an LZW code size of 9", rawOneFrame(1, 9, {0}), "LZW minimum code size 9 over 8"},
        {"a palette index past the table", rawOneFrame(1, 8, {1, 0, 200}),
         "palette index past the table of 2 colours"},
        {"an undefined LZW code", test::assembleGif(4, 1, 1, {badCode}), "frame 0"},
        {"an unknown record", unknownRecord, "bad record at byte 34"},
        {"a zero-sized screen", descriptorsOnly(0, 0, 1), "zero-sized logical screen 0 x 0"},
        {"a screen of no height", descriptorsOnly(7, 0, 1), "zero-sized logical screen 7 x 0"},
        {"an empty frame", test::assembleGif(1, 1, 1, {emptyFrame}), "frame 0 is empty"},
        {"no palette", test::assembleGif(1, 1, 0, {noPalette}), "frame 0 has no palette"},
        {"no frame", test::assembleGif(1, 1, 1, {}), "no frame"},
        {"a screen over 4096", descriptorsOnly(4097, 2, 1), "over the limit of 4096 per side"},
        {"a frame over 4096", test::assembleGif(8, 1, 1, {wide}), "frame 0 of 5000 x 1 over"},
        {"more than 1000 frames", descriptorsOnly(1, 1, 1001), "more than 1000 frames"},
        {"more than 256 MiB of frames", descriptorsOnly(4096, 4096, 5),
         "5 frames of 4096 x 4096 need more than 268435456 bytes"},
        {"frame rectangles of more than 256 MiB on a small screen",
         descriptorsOnly(2, 2, 5, 4096, 4096),
         "the rectangles of 5 frames need more than 268435456 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts non-empty so that a decoder which leaves the message untouched fails the search
        // below.
        std::string error = "stale";
        EXPECT_FALSE(decodeGif(c.bytes, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The same in small steps, as the service runs it.
        GifDecoder stepped(c.bytes);
        int steps = 0;
        // A step returns true once decoding has ended, in failure too. The bound on the count
        // turns an endless decode into a failed expectation instead of a hang.
        while (!stepped.step(64) && ++steps < 1'000'000) {
        }
        EXPECT_TRUE(stepped.failed());
        EXPECT_EQ(stepped.error(), error);
        // A failed decoder must not hand out the frames it finished before the error.
        EXPECT_TRUE(stepped.take().frames.empty());
    }
}

// Full-size frames of one colour each, cycling through the eight palette entries, so their number
// and size alone decide whether a limit is met.
std::vector<uint8_t> solidFrames(int width, int height, int frames) {
    GifFixture fx = screen(width, height, {});
    for (int k = 0; k < frames; ++k)
        fx.frames.push_back(test::solidFrame(0, 0, width, height, uint8_t(k % 8)));
    return test::writeGif(fx);
}

TEST(GifDecode, AcceptsTheLimitsThemselves) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        GifLimits limits;
        bool accepted;
    };
    // The limits are side, frame count and bytes. Four 4 x 4 frames need 4 * 16 * 4 = 256 bytes
    // and just fit; five need 320. In each refused case the other two limits leave room, so just
    // one of them can be the cause.
    const std::vector<Case> cases = {
        {"1000 frames", solidFrames(1, 1, 1000), {}, true},
        {"a side of 4096", solidFrames(4096, 1, 1), {}, true},
        {"exactly the pixel cap", solidFrames(4, 4, 4), {4, 4, 256}, true},
        {"one frame past the pixel cap", solidFrames(4, 4, 5), {4, 5, 256}, false},
        {"a lower side limit", solidFrames(5, 4, 1), {4, 5, 1024}, false},
        {"a lower frame limit", solidFrames(1, 1, 3), {4, 2, 1024}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::optional<GifImage> image = decodeGif(c.bytes, &error, c.limits);
        EXPECT_EQ(image.has_value(), c.accepted) << error;
    }
}

TEST(GifDecode, SurvivesMutatedBytes) {
    // Run under the sanitizer build: any bad read or leak on these paths fails there.
    const std::vector<uint8_t> good = test::writeGif(localPalette());
    // A fixed start makes every run try the same files, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so they are dropped.
        return seed >> 8;
    };
    int failures = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = good;
        // Overwrites one to four bytes, possibly the same one twice. Every fifth round also cuts
        // the file to a shorter length, which may be zero.
        for (int n = 0; n < 1 + round % 4; ++n) bytes[next() % bytes.size()] = uint8_t(next());
        if (round % 5 == 0) bytes.resize(next() % bytes.size());
        std::string error;
        std::optional<GifImage> image = decodeGif(bytes, &error);
        // Both outcomes are allowed, but a refusal must carry a message and an accepted file must
        // give frames of the full screen size.
        if (!image) {
            ++failures;
            EXPECT_FALSE(error.empty());
            continue;
        }
        for (const GifFrame& f : image->frames) {
            ASSERT_EQ(f.texture->width(), image->width);
            ASSERT_EQ(f.texture->height(), image->height);
            ASSERT_EQ(f.texture->pixels().size(), std::size_t(image->width) * image->height * 4);
        }
    }
    // Shows that the changes do reach the error paths; without it the loop could pass on accepted
    // files alone.
    EXPECT_GT(failures, 0);
}

TEST(GifDecode, LargeGifSpansSteps) {
    GifFixture fx = screen(300, 200,
                           {pattern(0, 0, 300, 200, 0), pattern(50, 20, 200, 150, 1, 3),
                            pattern(0, 0, 300, 200, 2, 2)});
    const std::vector<uint8_t> bytes = test::writeGif(fx);
    // The result of a single call is the reference that each stepped run must equal.
    const GifImage whole = *decodeGif(bytes);

    struct Case {
        std::size_t budget;
        // A lower bound, rounded down by integer division: a budget of 4096 gives 390,000 / 4096 =
        // 95 steps.
        std::size_t minSteps;
    };
    // Pixels of work: clearing the canvas (60,000); frame 0's rows and copy (120,000); frame 1
    // keeps its rectangle, draws, is copied and restored (150,000); frame 2, the last, draws and
    // takes the canvas itself (60,000). No step may do more than its budget, so there are at
    // least work / budget steps; a zero budget does one unit (a row) a step: 1,450 rows in all.
    constexpr std::size_t kWork = 390'000;
    // The 1,450 rows are 200 to clear, 400 for frame 0, 650 for frame 1 (three passes over its 150
    // rows and a copy of 200) and 200 for the last frame.
    for (Case c : {Case{0, 1450}, Case{1000, kWork / 1000}, Case{4096, kWork / 4096},
                   Case{kGifStepPixels, kWork / kGifStepPixels}}) {
        SCOPED_TRACE(c.budget);
        GifDecoder decoder(bytes);
        // Starts at 1 because the step that finishes ends the loop without being counted in it.
        std::size_t steps = 1;
        while (!decoder.step(c.budget)) {
            ++steps;
            EXPECT_TRUE(decoder.take().frames.empty());  // Nothing before the end.
        }
        EXPECT_GE(steps, c.minSteps);
        ASSERT_FALSE(decoder.failed()) << decoder.error();
        // Moves the result out, which is why a second take further down must find no frames.
        GifImage image = decoder.take();
        ASSERT_EQ(image.frames.size(), whole.frames.size());
        for (std::size_t k = 0; k < image.frames.size(); ++k) {
            const auto a = image.frames[k].texture->pixels(), b = whole.frames[k].texture->pixels();
            EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << "frame " << k;
        }
        EXPECT_TRUE(decoder.take().frames.empty());  // Taken once.
        EXPECT_TRUE(decoder.step(c.budget));         // Finished stays finished.
    }
}

// Tries each height from 1 to 40, which covers images too short for some passes as well as several
// full groups of eight rows.
TEST(GifCompositor, InterlacedRowsVisitEveryRowOnce) {
    for (int height = 1; height <= 40; ++height) {
        std::vector<int> seen(std::size_t(height), 0);
        for (int stored = 0; stored < height; ++stored) {
            const int row = gif_detail::interlacedRow(stored, height);
            ASSERT_GE(row, 0) << height;
            ASSERT_LT(row, height) << height;
            ++seen[std::size_t(row)];
            // The second pass starts at row 4 right after the first.
            if (height > 4 && stored == (height + 7) / 8) {
                // The first pass takes every eighth row, (height + 7) / 8 of them. With 11 rows
                // these are 0 and 8, so stored row 2 is the first of the second pass. Heights up
                // to 4 have no row 4.
                EXPECT_EQ(row, 4) << height;
            }
        }
        // Each row must be hit exactly once; a row hit twice or missed lowers this count.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), height) << height;
    }
}

TEST(GifCompositor, ClipsFramesToTheScreen) {
    using gif_detail::Rect;
    struct Case {
        Rect frame, clipped;
    };
    // The screen is 10 x 8. A frame at (8, 6) of 5 x 5 keeps 2 x 2. One outside along a single
    // axis has its position held at the edge and loses just that dimension, so {0, 20, 3, 3} keeps
    // its width. The last row has the largest 16-bit values, whose sums no longer fit in 16 bits.
    const std::vector<Case> cases = {
        {{0, 0, 10, 8}, {0, 0, 10, 8}}, {{2, 3, 4, 4}, {2, 3, 4, 4}},
        {{8, 6, 5, 5}, {8, 6, 2, 2}},   {{10, 0, 3, 3}, {10, 0, 0, 3}},
        {{0, 20, 3, 3}, {0, 8, 3, 0}},  {{65535, 65535, 65535, 65535}, {10, 8, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rect r = gif_detail::clipToScreen(c.frame, 10, 8);
        EXPECT_EQ(r.left, c.clipped.left);
        EXPECT_EQ(r.top, c.clipped.top);
        EXPECT_EQ(r.width, c.clipped.width);
        EXPECT_EQ(r.height, c.clipped.height);
        // One missing dimension is enough to make the rectangle empty.
        EXPECT_EQ(r.empty(), c.clipped.width == 0 || c.clipped.height == 0);
    }
}

}  // namespace
}  // namespace fw
