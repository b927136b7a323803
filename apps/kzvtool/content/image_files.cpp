#include "apps/kzvtool/content/image_files.h"

// jpeglib.h needs FILE declared first.
#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace kzv {

namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void onJpegError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

int appendToVector(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

// Index of a colour in the 3-3-2 palette, after a 4 x 4 Bayer threshold.
GifByteType paletteIndex(fw::Rgba8 c, int x, int y) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    float t = (float(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
    auto level = [t](uint8_t v, int levels) {
        float scaled = float(v) / 255.0f * float(levels - 1) + t;
        int l = int(scaled + 0.5f);
        return l < 0 ? 0 : (l >= levels ? levels - 1 : l);
    };
    return GifByteType((level(c.r, 8) << 5) | (level(c.g, 8) << 2) | level(c.b, 4));
}

}  // namespace

std::vector<uint8_t> encodeJpeg(const fw::Texture& picture, int quality) {
    if (picture.width() == 0 || picture.height() == 0) return {};
    std::vector<uint8_t> rgb(std::size_t(picture.width()) * 3);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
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
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

std::vector<uint8_t> encodeGif(std::span<const fw::Texture> frames, int delayCentiseconds) {
    if (frames.empty()) return {};
    const int w = frames[0].width(), h = frames[0].height();
    if (w <= 0 || h <= 0 || w > 0xffff || h > 0xffff) return {};
    for (const auto& f : frames)
        if (f.width() != w || f.height() != h) return {};

    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendToVector, &error);
    if (!gif) return {};

    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i].Red = GifByteType(((i >> 5) & 7) * 255 / 7);
        colours[i].Green = GifByteType(((i >> 2) & 7) * 255 / 7);
        colours[i].Blue = GifByteType((i & 3) * 255 / 3);
    }
    gif->SWidth = w;
    gif->SHeight = h;
    gif->SColorResolution = 8;
    gif->SBackGroundColor = 0;
    gif->SColorMap = GifMakeMapObject(256, colours);

    bool ok = gif->SColorMap != nullptr;
    for (std::size_t i = 0; ok && i < frames.size(); ++i) {
        SavedImage* image = GifMakeSavedImage(gif, nullptr);
        if (!image) {
            ok = false;
            break;
        }
        // The NETSCAPE2.0 block with loop count 0 (repeat forever) must precede the first
        // frame, so it belongs to that frame's extensions, ahead of its control block.
        if (i == 0) {
            static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                                    'P', 'E', '2', '.', '0'};
            static const GifByteType kLoop[] = {1, 0, 0};
            ok = GifAddExtensionBlock(&image->ExtensionBlockCount, &image->ExtensionBlocks,
                                      APPLICATION_EXT_FUNC_CODE, sizeof kNetscape,
                                      const_cast<GifByteType*>(kNetscape)) == GIF_OK &&
                 GifAddExtensionBlock(&image->ExtensionBlockCount, &image->ExtensionBlocks,
                                      CONTINUE_EXT_FUNC_CODE, sizeof kLoop,
                                      const_cast<GifByteType*>(kLoop)) == GIF_OK;
            if (!ok) break;
        }
        image->ImageDesc.Left = 0;
        image->ImageDesc.Top = 0;
        image->ImageDesc.Width = w;
        image->ImageDesc.Height = h;
        image->ImageDesc.Interlace = false;
        image->ImageDesc.ColorMap = nullptr;
        image->RasterBits = static_cast<GifByteType*>(std::malloc(std::size_t(w) * h));
        if (!image->RasterBits) {
            ok = false;
            break;
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image->RasterBits[std::size_t(y) * w + x] =
                    paletteIndex(frames[i].getPixel32(x, y), x, y);
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = delayCentiseconds;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        ok = EGifGCBToSavedExtension(&gcb, gif, int(i)) == GIF_OK;
    }
    if (!ok) {
        EGifCloseFile(gif, &error);
        return {};
    }
    // EGifSpew writes everything and closes the file, freeing the saved images.
    if (EGifSpew(gif) != GIF_OK) return {};
    return out;
}

}  // namespace kzv
