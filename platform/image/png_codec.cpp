// PNG through libpng. libpng reports errors by longjmp to the setjmp in readPng/writePng, so those
// two functions hold no object with a destructor: every buffer lives in a state record owned by
// the calling frame, which the jump never crosses.

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "platform/image/codecs.h"

namespace fw::image_codecs {

namespace {

// 8 MiB, the most libpng may allocate for one chunk.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t{8} << 20;

// libpng requires its error handler not to return; this jumps to the setjmp of the running readPng
// or writePng, which then returns false.
[[noreturn]] void onPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

// The rows point into image.rgba, so that buffer must not be resized once they are set.
struct ReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    DecodedImage image;
    std::vector<png_bytep> rows;
};

void readFromMemory(png_structp png, png_bytep out, std::size_t length) {
    auto* s = static_cast<ReadState*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap. With 100 bytes and pos at 90, a
    // request for 20 exceeds the 10 left and ends the decode.
    if (length > s->size - s->pos) png_error(png, "truncated");
    std::memcpy(out, s->data + s->pos, length);
    s->pos += length;
}

// Returns false either from a failed check or through the jump; the caller frees the libpng
// structs in both cases. Both structs must exist before the call.
bool readPng(ReadState& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_read_fn(s.png, &s, readFromMemory);
    png_set_user_limits(s.png, kMaxTextureSide, kMaxTextureSide);
    png_set_chunk_malloc_max(s.png, kMaxChunkBytes);
    png_read_info(s.png, s.info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    if (!withinLimits(width, height)) return false;

    // The transforms below bring every colour type to 8-bit RGBA. A 4-bit grey file without tRNS
    // is expanded to 8 bits, then to RGB, then given a filler byte; a palette file with tRNS
    // becomes RGB and takes its alpha from that chunk.
    bool transparentKey = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (transparentKey) png_set_tRNS_to_alpha(s.png);
    if (depth == 16) png_set_scale_16(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s.png);
    // Opaque alpha is added only where neither the colour type nor tRNS supplies one, which keeps
    // the pixel at four bytes.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparentKey)
        png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(s.png);
    // Applies the transforms to info, so it must follow them all and come before the row size is
    // read.
    png_read_update_info(s.png, s.info);

    const std::size_t rowBytes = std::size_t(width) * 4;
    // libpng writes this many bytes through each row pointer, so a mismatch would overrun the
    // rows: a width of 3 must give 12.
    if (png_get_rowbytes(s.png, s.info) != rowBytes) return false;
    s.image.rgba.resize(rowBytes * height);
    s.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) s.rows[y] = s.image.rgba.data() + y * rowBytes;
    png_read_image(s.png, s.rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels is refused too.
    png_read_end(s.png, nullptr);
    s.image.width = int(width);
    s.image.height = int(height);
    return true;
}

struct WriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA8;
    const uint8_t* pixels = nullptr;
    std::vector<png_bytep> rows;
    std::vector<uint8_t> out;
};

void writeToMemory(png_structp png, png_bytep data, std::size_t length) {
    auto* s = static_cast<WriteState*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        s->out.insert(s->out.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // The jump must not leave from inside the handler: the exception would never be released.
    if (!appended) png_error(png, "out of memory");
}

// The output is already in memory. A null flush function would make libpng fall back to its stdio
// default.
void flushMemory(png_structp) {}

// Expects the caller to have filled rows, each with 3 bytes a pixel for RGB8 and 4 otherwise.
bool writePng(WriteState& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_write_fn(s.png, &s, writeToMemory, flushMemory);
    int colorType = s.format == TextureFormat::RGB8 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    png_set_IHDR(s.png, s.info, png_uint_32(s.width), png_uint_32(s.height), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.png, s.info);
    png_write_image(s.png, s.rows.data());
    png_write_end(s.png, nullptr);
    return true;
}

}  // namespace

bool looksLikePng(std::span<const uint8_t> bytes) {
    // The size test comes first because png_sig_cmp reads 8 bytes.
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

// On failure out keeps its old contents.
bool decodePng(std::span<const uint8_t> bytes, DecodedImage& out) {
    ReadState s;
    s.data = bytes.data();
    s.size = bytes.size();
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!s.png) return false;
    s.info = png_create_info_struct(s.png);
    bool ok = false;
    try {
        ok = s.info && readPng(s);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Reached after success, a jump or a failed allocation alike, so the structs are freed on each
    // path.
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    if (ok) out = std::move(s.image);
    return ok;
}

// Rows must be tightly packed, top row first; bytes beyond the last row are ignored. An empty
// result means failure.
std::vector<uint8_t> encodePng(int width, int height, TextureFormat format,
                               std::span<const uint8_t> pixels) {
    const std::size_t rowBytes = std::size_t(width) * bytesPerPixel(format);
    if (width <= 0 || height <= 0 || pixels.size() < rowBytes * std::size_t(height)) return {};
    WriteState s;
    s.width = width;
    s.height = height;
    s.format = format;
    // libpng takes non-const row pointers but only reads through them when writing.
    auto* base = const_cast<uint8_t*>(pixels.data());
    s.rows.resize(std::size_t(height));
    for (int y = 0; y < height; ++y) s.rows[std::size_t(y)] = base + std::size_t(y) * rowBytes;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!s.png) return {};
    s.info = png_create_info_struct(s.png);
    bool ok = s.info && writePng(s);
    png_destroy_write_struct(&s.png, &s.info);
    if (!ok) return {};
    // A member is not moved implicitly on return, so without std::move the file would be copied.
    return std::move(s.out);
}

}  // namespace fw::image_codecs
