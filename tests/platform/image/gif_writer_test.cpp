// The kit's GIF writer, read back with giflib's own whole-file reader (DGifSlurp), which
// reports every stored field, and with stb_image for the pictures.

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/image/gif_writer.h"
#include "stb_gif.h"

namespace fw {
namespace {

// Owns the giflib handle and the read position for one decode. giflib keeps a pointer to this
// object as its UserData, so it must stay in place until the handle is closed.
struct Slurped {
    GifFileType* gif = nullptr;
    std::span<const uint8_t> bytes;
    std::size_t pos = 0;
    // Closing also frees the saved images and colour maps, so nothing taken from `gif` may be used
    // after this. The handle stays null when DGifOpen failed.
    ~Slurped() {
        int ignored = 0;
        if (gif != nullptr) DGifCloseFile(gif, &ignored);
    }
};

// giflib's read callback. It copies what is left when giflib asks for more, so a cut file shows up
// as a short count, and at the end as 0, instead of a read past `bytes`.
int readSlurp(GifFileType* gif, GifByteType* out, int length) {
    auto* s = static_cast<Slurped*>(gif->UserData);
    const std::size_t n = std::min(std::size_t(length), s->bytes.size() - s->pos);
    std::memcpy(out, s->bytes.data() + s->pos, n);
    s->pos += n;
    return int(n);
}

// Opens and slurps `bytes`; fails the test when giflib cannot.
void slurp(Slurped& s, std::span<const uint8_t> bytes) {
    s.bytes = bytes;
    int code = 0;
    s.gif = DGifOpen(&s, readSlurp, &code);
    ASSERT_NE(s.gif, nullptr) << GifErrorString(code);
    // A failed assertion here only returns from this helper, so the calling test has to check
    // HasFatalFailure itself.
    ASSERT_EQ(DGifSlurp(s.gif), GIF_OK) << GifErrorString(s.gif->Error);
}

// giflib attaches the extensions that precede an image to that image, so a loop extension at the
// head of the file is found on the first one. At least one saved image is required. Returns -1
// when there is no such extension.
int loopCountOf(const GifFileType* gif) {
    const SavedImage& first = gif->SavedImages[0];
    // Stops one short of the end because the count sits in the block after the name.
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& e = first.ExtensionBlocks[i];
        if (e.Function == APPLICATION_EXT_FUNC_CODE && e.ByteCount == 11 &&
            std::memcmp(e.Bytes, "NETSCAPE2.0", 11) == 0) {
            const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
            // Byte 0 is the sub-block id; the count follows low byte first, so 1, 7, 0 reads as 7.
            return data.Bytes[1] | (data.Bytes[2] << 8);
        }
    }
    return -1;
}

// Each row is the one above shifted by two indices, so neighbouring rows differ for the 3, 4 and 5
// colours used here and misplaced rows show up. With 3 colours and seed 0, row 0 starts 0, 1, 2
// and row 1 starts 2, 0, 1.
GifWriterFrame frame(int left, int top, int width, int height, int seed, int colours) {
    GifWriterFrame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) f.indices.push_back(uint8_t((x + 2 * y + seed) % colours));
    return f;
}

// Four frames split the features between them: a plain full-screen one, an interlaced one with
// transparency at an offset, one with its own palette and no delay, and one without a control
// extension. Each is then compared field by field with what giflib read.
TEST(GifWriter, StoresEveryFieldGiflibReadsBack) {
    GifWriterImage image;
    image.width = 11;
    image.height = 9;
    image.globalPalette = {{10, 20, 30, 255}, {200, 0, 0, 255}, {0, 200, 0, 255}};  // Padded to 4.
    image.backgroundIndex = 2;
    image.loopCount = 7;
    image.frames.push_back(frame(0, 0, 11, 9, 0, 3));
    image.frames.push_back(frame(2, 3, 5, 6, 1, 3));
    image.frames[1].delay = 37;
    image.frames[1].transparentIndex = 1;
    image.frames[1].disposal = GifDisposal::RestorePrevious;
    image.frames[1].interlace = true;
    image.frames.push_back(frame(4, 1, 7, 8, 2, 5));
    // Five colours need a table of eight, the next power of two. The last entry's alpha of 9 has
    // no place in a GIF table, and only its colour is checked below.
    image.frames[2].palette = {
        {1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}, {4, 4, 4, 255}, {5, 5, 5, 9}};
    image.frames[2].disposal = GifDisposal::RestoreBackground;
    image.frames[2].delay = 0;
    image.frames.push_back(frame(0, 0, 2, 2, 3, 3));
    image.frames[3].control = false;

    std::string error;
    const std::vector<uint8_t> bytes = encodeGif(image, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    ASSERT_TRUE(error.empty());
    Slurped s;
    slurp(s, bytes);
    // Without this the test would go on to use a null or half-read handle after slurp failed.
    if (HasFatalFailure()) return;
    GifFileType* gif = s.gif;
    EXPECT_EQ(gif->SWidth, 11);
    EXPECT_EQ(gif->SHeight, 9);
    EXPECT_EQ(gif->SBackGroundColor, 2);
    ASSERT_NE(gif->SColorMap, nullptr);
    EXPECT_EQ(gif->SColorMap->ColorCount, 4);
    EXPECT_EQ(gif->SColorMap->Colors[1].Red, 200);
    EXPECT_EQ(gif->SColorMap->Colors[3].Red, 0);  // The padding is black.
    EXPECT_EQ(loopCountOf(gif), 7);
    ASSERT_EQ(gif->ImageCount, 4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const GifWriterFrame& want = image.frames[std::size_t(k)];
        const SavedImage& got = gif->SavedImages[k];
        EXPECT_EQ(got.ImageDesc.Left, want.left);
        EXPECT_EQ(got.ImageDesc.Top, want.top);
        EXPECT_EQ(got.ImageDesc.Width, want.width);
        EXPECT_EQ(got.ImageDesc.Height, want.height);
        EXPECT_EQ(got.ImageDesc.Interlace, want.interlace);
        // DGifSlurp puts interlaced rows back in order.
        EXPECT_EQ(std::vector<uint8_t>(got.RasterBits, got.RasterBits + want.indices.size()),
                  want.indices);
        EXPECT_EQ(got.ImageDesc.ColorMap != nullptr, !want.palette.empty());
        // Filled by the call below and read only when hasControl is true. The search through the
        // blocks confirms that a control extension is really there; a plain block count would not
        // do, since frame 0 also carries the loop extension.
        GraphicsControlBlock gcb;
        const bool hasControl =
            DGifSavedExtensionToGCB(gif, k, &gcb) == GIF_OK &&
            std::any_of(
                got.ExtensionBlocks, got.ExtensionBlocks + got.ExtensionBlockCount,
                [](const ExtensionBlock& e) { return e.Function == GRAPHICS_EXT_FUNC_CODE; });
        EXPECT_EQ(hasControl, want.control);
        if (hasControl) {
            EXPECT_EQ(gcb.DelayTime, want.delay);
            // Compares numbers, so the GifDisposal values must equal the disposal codes stored in
            // the file.
            EXPECT_EQ(gcb.DisposalMode, int(want.disposal));
            EXPECT_EQ(gcb.TransparentColor, want.transparentIndex);
        }
    }
    const ColorMapObject* local = gif->SavedImages[2].ImageDesc.ColorMap;
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->ColorCount, 8);
    EXPECT_EQ(local->Colors[4].Green, 5);
}

TEST(GifWriter, PicturesReadBackWithAnotherDecoder) {
    GifWriterImage image;
    image.width = 6;
    image.height = 5;
    image.loopCount = -1;
    image.globalPalette = {
        {0, 0, 0, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}};
    image.frames.push_back(frame(0, 0, 6, 5, 0, 4));
    // The five rows are stored in the order 0, 4, 2, 1, 3. A decoder that failed to reorder them
    // would show row 4 in place of row 1, and those two differ in this pattern.
    image.frames.back().interlace = true;
    const std::optional<test::StbGif> stb = test::stbDecodeGif(encodeGif(image));
    ASSERT_TRUE(stb);
    ASSERT_EQ(stb->frames.size(), 1u);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            const Rgba8 want = image.globalPalette[std::size_t((x + 2 * y) % 4)];
            // Four bytes per pixel in row order: pixel (4, 3) starts at byte (3 * 6 + 4) * 4 = 88
            // and has index (4 + 6) % 4 = 2, which is red.
            const uint8_t* got = &stb->frames[0][std::size_t(y * 6 + x) * 4];
            EXPECT_EQ((Rgba8{got[0], got[1], got[2], got[3]}), want) << x << ", " << y;
        }
    }
}

// Every case starts from a fresh valid image and spoils one thing, so the refusal can be traced to
// that change. The last lines encode the unspoiled image to show that the starting point is
// accepted.
TEST(GifWriter, RefusesWhatAGifCannotHold) {
    auto base = [] {
        GifWriterImage image;
        image.width = 4;
        image.height = 4;
        // Three colours are padded to four entries, which makes 4 the first index outside the
        // table; the index cases below use it.
        image.globalPalette = {{0, 0, 0, 255}, {1, 1, 1, 255}, {2, 2, 2, 255}};
        image.frames.push_back(frame(0, 0, 4, 4, 0, 3));
        return image;
    };
    struct Case {
        const char* name;
        void (*change)(GifWriterImage&);
        // A part of the expected message, not the whole text, so wording around it may change.
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a zero screen", [](GifWriterImage& i) { i.width = 0; }, "screen size"},
        {"a screen too wide", [](GifWriterImage& i) { i.height = 70000; }, "screen size"},
        {"257 global colours", [](GifWriterImage& i) { i.globalPalette.resize(257); },
         "global palette over 256"},
        {"a loop count too large", [](GifWriterImage& i) { i.loopCount = 65536; }, "loop count"},
        {"an empty frame", [](GifWriterImage& i) { i.frames[0].width = 0; }, "frame 0: rectangle"},
        {"a negative offset", [](GifWriterImage& i) { i.frames[0].left = -1; },
         "frame 0: rectangle"},
        {"indices of the wrong size", [](GifWriterImage& i) { i.frames[0].indices.pop_back(); },
         "not width x height"},
        {"no palette at all", [](GifWriterImage& i) { i.globalPalette.clear(); },
         "frame 0: no palette"},
        {"an index past the padded palette", [](GifWriterImage& i) { i.frames[0].indices[5] = 4; },
         "index past the palette"},
        {"a transparent index past the palette",
         [](GifWriterImage& i) { i.frames[0].transparentIndex = 4; }, "transparent index"},
        {"257 local colours", [](GifWriterImage& i) { i.frames[0].palette.resize(257); },
         "palette over 256"},
        {"a negative delay", [](GifWriterImage& i) { i.frames[0].delay = -1; }, "delay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifWriterImage image = base();
        c.change(image);
        std::string error;
        EXPECT_TRUE(encodeGif(image, &error).empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A successful call must clear text left over from an earlier failure.
    std::string error = "stale";
    EXPECT_FALSE(encodeGif(base(), &error).empty());
    EXPECT_TRUE(error.empty());
}

TEST(GifWriter, IndexesColoursOfAPicture) {
    Texture picture(3, 2);
    picture.setPixel32(0, 0, {9, 8, 7, 255});
    picture.setPixel32(1, 0, {1, 2, 3, 200});  // Alpha at or over 128 is opaque.
    picture.setPixel32(2, 0, {9, 8, 7, 255});
    picture.setPixel32(0, 1, {50, 50, 50, 127});  // Under 128: transparent, colour ignored.
    // (1, 1) and (2, 1) stay transparent black.
    std::optional<IndexedPicture> indexed = indexColours(picture);
    ASSERT_TRUE(indexed);
    // Indices are given out in the order colours first appear, row by row, and equal colours share
    // one. All transparent pixels share index 2, which takes a palette slot of its own, hence
    // three entries for two colours.
    EXPECT_EQ(indexed->indices, (std::vector<uint8_t>{0, 1, 0, 2, 2, 2}));
    EXPECT_EQ(indexed->transparentIndex, 2);
    ASSERT_EQ(indexed->palette.size(), 3u);
    EXPECT_EQ(indexed->palette[0], (Rgba8{9, 8, 7, 255}));
    EXPECT_EQ(indexed->palette[1], (Rgba8{1, 2, 3, 255}));

    Texture many(257, 1);
    // Pixel 256 wraps to red 0 but gets green 1, so all 257 colours differ and one is too many.
    for (int x = 0; x < 257; ++x) many.setPixel32(x, 0, {uint8_t(x), uint8_t(x >> 8), 0, 255});
    EXPECT_FALSE(indexColours(many));
    Texture enough(256, 1);
    for (int x = 0; x < 256; ++x) enough.setPixel32(x, 0, {uint8_t(x), 0, 0, 255});
    ASSERT_TRUE(indexColours(enough));
    EXPECT_EQ(indexColours(enough)->palette.size(), 256u);
    // All 256 slots hold opaque colours, which leaves no transparent index.
    EXPECT_EQ(indexColours(enough)->transparentIndex, -1);
}

}  // namespace
}  // namespace fw
