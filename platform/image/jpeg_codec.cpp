// JPEG through the libjpeg API. The library's error exit longjmps to the setjmp in readJpeg, so
// that function holds no object with a destructor; buffers live in the caller's state record.

#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <new>

#include "platform/image/codecs.h"

namespace fw::image_codecs {

namespace {

// A progressive file may repeat scans without end; real ones have a few dozen at most.
constexpr int kMaxScans = 256;
constexpr long kMaxDecoderMemory = 512L << 20;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onJpegError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Running out of data, or of entropy-coded data before a marker, is only a warning to libjpeg,
// which then pads the picture with grey; a cut-off file is refused instead.
void onJpegMessage(j_common_ptr cinfo, int level) {
    int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) onJpegError(cinfo);
}

void onJpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) onJpegError(cinfo);
}

struct ReadState {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    DecodedImage image;
};

uint8_t inkToLight(unsigned ink, unsigned black, bool inverted) {
    if (!inverted) {
        ink = 255 - ink;
        black = 255 - black;
    }
    return uint8_t((ink * black + 127) / 255);
}

// Adobe writes CMYK and YCCK files with inverted ink values, which is how libjpeg hands them out.
void cmykToRgba(std::vector<uint8_t>& pixels, bool inverted) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned k = pixels[i + 3];
        pixels[i] = inkToLight(pixels[i], k, inverted);
        pixels[i + 1] = inkToLight(pixels[i + 1], k, inverted);
        pixels[i + 2] = inkToLight(pixels[i + 2], k, inverted);
        pixels[i + 3] = 255;
    }
}

bool readJpeg(ReadState& s) {
    if (setjmp(s.errors.jump)) return false;
    jpeg_create_decompress(&s.cinfo);
    s.cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    s.progress.progress_monitor = onJpegProgress;
    s.cinfo.progress = &s.progress;
    jpeg_mem_src(&s.cinfo, s.data, static_cast<unsigned long>(s.size));
    jpeg_read_header(&s.cinfo, TRUE);
    if (!withinLimits(s.cinfo.image_width, s.cinfo.image_height)) return false;

    bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
    s.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&s.cinfo);
    if (s.cinfo.output_components != 4 ||
        !withinLimits(s.cinfo.output_width, s.cinfo.output_height))
        return false;

    const std::size_t rowBytes = std::size_t(s.cinfo.output_width) * 4;
    s.image.rgba.resize(rowBytes * s.cinfo.output_height);
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        JSAMPROW row = s.image.rgba.data() + std::size_t(s.cinfo.output_scanline) * rowBytes;
        jpeg_read_scanlines(&s.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&s.cinfo);
    if (cmyk) cmykToRgba(s.image.rgba, s.cinfo.saw_Adobe_marker != 0);
    s.image.width = int(s.cinfo.output_width);
    s.image.height = int(s.cinfo.output_height);
    return true;
}

}  // namespace

bool looksLikeJpeg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool decodeJpeg(std::span<const uint8_t> bytes, DecodedImage& out) {
    ReadState s;
    s.data = bytes.data();
    s.size = bytes.size();
    s.cinfo.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = onJpegError;
    s.errors.base.emit_message = onJpegMessage;
    bool ok = false;
    try {
        ok = readJpeg(s);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Safe on a half-made decoder too: it frees only what was allocated.
    jpeg_destroy_decompress(&s.cinfo);
    if (ok) out = std::move(s.image);
    return ok;
}

}  // namespace fw::image_codecs
