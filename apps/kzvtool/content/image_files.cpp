/*
 * Turns textures into JPEG and GIF bytes in memory; nothing here touches the disk. encodeJpeg
 * hands libjpeg one RGB row at a time and comes back through a longjmp when the library meets a
 * fatal error. encodeGif reduces each pixel to a fixed 256-colour palette and pushes the header,
 * loop block and frames through giflib, whose output callback appends to a vector. Both return an
 * empty vector on failure, so callers can treat empty as the error value.
 */
#include "apps/kzvtool/content/image_files.h"

// jpeglib.h needs FILE declared first.
#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kzv {

namespace {

// mgr has to stay the first member: libjpeg knows only the jpeg_error_mgr pointer, and onJpegError
// casts that same address back to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires error_exit not to return, and its default handler ends the process. The jump
// lands in the setjmp branch of encodeJpeg instead.
void onJpegError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// UserData is the vector pointer given to EGifOpen. Returning the full count tells giflib that
// every byte was taken; a smaller number would count as a write error.
int appendToVector(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

// Index of a colour in the 3-3-2 palette, after a 4 x 4 Bayer threshold.
GifByteType paletteIndex(fw::Rgba8 c, int x, int y) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // t runs from -0.469 (cell 0) to +0.469 (cell 15), always less than half a level, so exact
    // palette levels such as 0 and 255 are not dithered.
    float t = (float(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
    auto level = [t](uint8_t v, int levels) {
        // With v = 128 and 8 levels, scaled is 3.51 before t. Cell 0 gives 3.04 and rounds to 3,
        // cell 15 gives 3.98 and rounds to 4, so a mid tone becomes a mix of both levels.
        float scaled = float(v) / 255.0f * float(levels - 1) + t;
        int l = int(scaled + 0.5f);
        return l < 0 ? 0 : (l >= levels ? levels - 1 : l);
    };
    // Red takes bits 7 to 5, green bits 4 to 2 and blue bits 1 to 0. The palette loop in encodeGif
    // unpacks the index the same way, so the two must change together.
    return GifByteType((level(c.r, 8) << 5) | (level(c.g, 8) << 2) | level(c.b, 4));
}

}  // namespace

std::vector<uint8_t> encodeJpeg(const fw::Texture& picture, int quality) {
    if (picture.width() == 0 || picture.height() == 0) return {};
    std::vector<uint8_t> rgb(std::size_t(picture.width()) * 3);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Zeroed so that jpeg_destroy_compress finds no memory manager to release if
    // jpeg_create_compress itself fails.
    jpeg_compress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.width());
    cinfo.image_height = JDIMENSION(picture.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            fw::Rgba8 c = picture.getPixel32(x, y);
            rgb[std::size_t(x) * 3] = c.r;
            rgb[std::size_t(x) * 3 + 1] = c.g;
            rgb[std::size_t(x) * 3 + 2] = c.b;
        }
        JSAMPROW row = rgb.data();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // buffer and size are final only after jpeg_finish_compress has flushed the output. The memory
    // belongs to the caller, not to cinfo, so it is copied and then freed separately.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

std::vector<uint8_t> encodeGif(std::span<const fw::Texture> frames, int delayCentiseconds) {
    if (frames.empty()) return {};
    const int w = frames[0].width(), h = frames[0].height();
    // GIF stores widths and heights in 16 bits, hence the upper limit.
    if (w <= 0 || h <= 0 || w > 0xffff || h > 0xffff) return {};
    for (const auto& f : frames)
        if (f.width() != w || f.height() != h) return {};

    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        // Spreads each level over 0 to 255: red level 3 becomes 3 * 255 / 7 = 109, blue level 2
        // becomes 170.
        colours[i].Red = GifByteType(((i >> 5) & 7) * 255 / 7);
        colours[i].Green = GifByteType(((i >> 2) & 7) * 255 / 7);
        colours[i].Blue = GifByteType((i & 3) * 255 / 3);
    }
    ColorMapObject* palette = GifMakeMapObject(256, colours);
    if (!palette) return {};

    // Written record by record: the slurp-and-spew path of giflib 5.2 leaks its saved images.
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToVector, &error);
    if (!gif) {
        GifFreeMapObject(palette);
        return {};
    }
    // The extension blocks below belong to GIF89a, and the version goes out with the header, so it
    // must be set before the screen descriptor is written.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, palette) == GIF_OK;
    // giflib keeps its own copy of the colour map, so this one can go whether or not the call
    // succeeded.
    GifFreeMapObject(palette);

    // The NETSCAPE2.0 block with loop count 0 (repeat forever), ahead of the first frame.
    static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kNetscape, kNetscape) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;

    std::vector<GifByteType> row(static_cast<std::size_t>(w));
    for (std::size_t i = 0; ok && i < frames.size(); ++i) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = delayCentiseconds;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType gcbBytes[4];
        std::size_t gcbSize = EGifGCBToExtension(&gcb, gcbBytes);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(gcbSize), gcbBytes) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < h; ++y) {
            for (int x = 0; x < w; ++x)
                row[std::size_t(x)] = paletteIndex(frames[i].getPixel32(x, y), x, y);
            ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
        }
    }
    // Closing writes the trailer byte into out and releases gif, so it runs after a failed step
    // too and must come before out is returned.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok ? out : std::vector<uint8_t>{};
}

}  // namespace kzv
