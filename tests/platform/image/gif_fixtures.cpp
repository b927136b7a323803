/*
 * Builds GIF byte streams for tests in two ways. writeGif drives giflib in the order the format
 * demands: version, screen descriptor, loop extension, then each frame's control extension,
 * descriptor and rows, and last the close. giflib hands its output to appendBytes, which grows the
 * vector that writeGif returns. assembleGif lays down the bytes itself and checks nothing, so a
 * frame may contradict its own flags; lzwLiterals can supply the pixel data for such a frame.
 */
#include "gif_fixtures.h"

#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>

namespace fw::test {

namespace {

[[noreturn]] void die(const char* what, int code) {
    std::fprintf(stderr, "gif fixture: %s: %s\n", what, GifErrorString(code));
    std::abort();
}

// giflib's write callback. UserData is the vector given to EGifOpen, and the full length must be
// returned because giflib takes another count as a failed write.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// An empty palette gives null, meaning no colour table. GifMakeMapObject refuses sizes such as 3
// or 5. The caller owns the map and must free it.
ColorMapObject* makeMap(const std::vector<Rgb>& palette) {
    if (palette.empty()) return nullptr;
    std::vector<GifColorType> colours;
    for (const Rgb& c : palette) colours.push_back({c[0], c[1], c[2]});
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    if (map == nullptr) die("palette size is not a power of two", 0);
    return map;
}

// Takes each pass's row count off `stored` until it falls inside a pass. For height 10 the passes
// hold 2, 1, 2 and 5 rows, so stored row 4 becomes 4 - 2 - 1 = 1 in the third pass, which is row 2
// + 1 * 4 = 6.
int interlacedRow(int stored, int height) {
    // Passes: rows 0, 8, 16...; 4, 12...; 2, 6...; 1, 3...
    int pass = 0;
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (; pass < 4; ++pass) {
        const int count = (height - starts[pass] + steps[pass] - 1) / steps[pass];
        if (stored < std::max(count, 0)) return starts[pass] + stored * steps[pass];
        stored -= std::max(count, 0);
    }
    std::abort();
}

}  // namespace

std::vector<uint8_t> writeGif(const GifFixture& fx) {
    std::vector<uint8_t> out;
    int code = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &code);
    if (gif == nullptr) die("EGifOpen", code);
    // Has to precede the screen descriptor, because giflib writes the signature together with it.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = makeMap(fx.palette);
    if (EGifPutScreenDesc(gif, fx.width, fx.height, 8, fx.background, global) == GIF_ERROR)
        die("screen", gif->Error);
    // giflib made its own copy of the map, so this one can go at once; null is accepted too.
    GifFreeMapObject(global);
    if (fx.loop >= 0) {
        // The count goes low byte first after the 1: 300 gives 1, 44, 1.
        const GifByteType loop[3] = {1, GifByteType(fx.loop & 0xFF), GifByteType(fx.loop >> 8)};
        if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
            EGifPutExtensionBlock(gif, 3, loop) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif) == GIF_ERROR)
            die("loop", gif->Error);
    }
    for (const GifFixtureFrame& f : fx.frames) {
        if (f.control) {
            GraphicsControlBlock gcb{f.disposal, false, f.delay,
                                     f.transparent < 0 ? NO_TRANSPARENT_COLOR : f.transparent};
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR)
                die("control", gif->Error);
        }
        ColorMapObject* local = makeMap(f.palette);
        // giflib drops the previous frame's palette copy unfreed when this frame has none.
        if (local == nullptr && gif->Image.ColorMap != nullptr) {
            GifFreeMapObject(gif->Image.ColorMap);
            gif->Image.ColorMap = nullptr;
        }
        if (EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local) ==
            GIF_ERROR)
            die("descriptor", gif->Error);
        GifFreeMapObject(local);
        std::vector<GifPixelType> row(std::size_t(f.width));
        for (int stored = 0; stored < f.height; ++stored) {
            // EGifPutLine writes rows as they come, so interlaced rows must be fed in stored
            // order.
            const int y = f.interlace ? interlacedRow(stored, f.height) : stored;
            // Copied because EGifPutLine wants a writable buffer and masks the pixels in place.
            row.assign(f.indices.begin() + std::ptrdiff_t(y) * f.width,
                       f.indices.begin() + std::ptrdiff_t(y + 1) * f.width);
            if (EGifPutLine(gif, row.data(), f.width) == GIF_ERROR) die("line", gif->Error);
        }
    }
    // Closing writes the trailer through appendBytes, so `out` is complete only after this.
    if (EGifCloseFile(gif, &code) == GIF_ERROR) die("close", code);
    return out;
}

GifFixtureFrame solidFrame(int left, int top, int width, int height, uint8_t index) {
    GifFixtureFrame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.indices.assign(std::size_t(width) * std::size_t(height), index);
    return f;
}

// With codeSize 2 the clear code is 4, the end code 5 and codes take 3 bits, so perRun is 8 - 6 =
// 2. Indices 1, 1, 1 become the codes 4, 1, 1, 4, 1, 5: 18 bits, packed low bits first into three
// bytes.
std::vector<uint8_t> lzwLiterals(int codeSize, std::span<const uint8_t> indices) {
    const int clear = 1 << codeSize, end = clear + 1;
    const int bits = codeSize + 1;
    std::vector<uint8_t> packed;
    uint32_t acc = 0;
    int accBits = 0;
    auto put = [&](int code) {
        acc |= uint32_t(code) << accBits;
        accBits += bits;
        while (accBits >= 8) {
            packed.push_back(uint8_t(acc & 0xFF));
            acc >>= 8;
            accBits -= 8;
        }
    };
    // After a clear the decoder adds a table entry per code from the second on; the width grows
    // when the next entry reaches 2^bits, so a clear comes before that.
    const int perRun = (1 << bits) - (clear + 2);
    int run = 0;
    put(clear);
    for (uint8_t index : indices) {
        if (run == perRun) {
            put(clear);
            run = 0;
        }
        put(index);
        ++run;
    }
    put(end);
    if (accBits > 0) packed.push_back(uint8_t(acc & 0xFF));
    std::vector<uint8_t> blocks;
    // A length byte holds at most 255, so 300 packed bytes become blocks of 255 and 45.
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
        blocks.push_back(uint8_t(n));
        blocks.insert(blocks.end(), packed.begin() + std::ptrdiff_t(at),
                      packed.begin() + std::ptrdiff_t(at + n));
    }
    blocks.push_back(0);
    return blocks;
}

std::vector<uint8_t> assembleGif(int width, int height, int globalBits,
                                 const std::vector<RawFrame>& frames, bool trailer) {
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    auto word = [&](int v) {
        out.push_back(uint8_t(v & 0xFF));
        out.push_back(uint8_t((v >> 8) & 0xFF));
    };
    word(width);
    word(height);
    // The low three bits store the table size less one: globalBits 2 gives 0xF1 and four entries.
    out.push_back(globalBits > 0 ? uint8_t(0x80 | 0x70 | (globalBits - 1)) : 0x70);
    out.push_back(0);
    out.push_back(0);
    if (globalBits > 0) {
        for (int i = 0; i < (1 << globalBits); ++i) {
            const uint8_t v = i % 2 == 0 ? 0 : 255;
            out.insert(out.end(), {v, v, v});
        }
    }
    for (const RawFrame& f : frames) {
        out.insert(out.end(), f.extension.begin(), f.extension.end());
        out.push_back(0x2C);
        word(f.left);
        word(f.top);
        word(f.width);
        word(f.height);
        out.push_back(f.flags);
        out.insert(out.end(), f.local.begin(), f.local.end());
        out.push_back(f.codeSize);
        out.insert(out.end(), f.data.begin(), f.data.end());
    }
    if (trailer) out.push_back(0x3B);
    return out;
}

}  // namespace fw::test
