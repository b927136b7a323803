/*
 * Builds PNG and JPEG files in memory so that tests can feed a decoder known pixels. writePng and
 * writeJpeg drive libpng and libjpeg, whose fatal errors end the process through the two abort
 * handlers, so neither has an error return to check. assemblePng goes round libpng and joins raw
 * chunks byte by byte, with ihdr supplying the data of a header chunk. That route allows chunk
 * lists libpng would refuse to write, since nothing but lengths and CRCs is computed.
 */
#include "image_fixtures.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace fw::test {

namespace {

// libpng requires that an error handler does not return. Aborting here meets that without a setjmp
// in writePng.
[[noreturn]] void pngAbort(png_structp, png_const_charp message) {
    std::fprintf(stderr, "test PNG writer: %s\n", message);
    std::abort();
}

// libpng hands over output in pieces of varying length. The io pointer is the vector given to
// png_set_write_fn, so that vector must outlive the writing.
void appendBytes(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

[[noreturn]] void jpegAbort(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, message);
    std::fprintf(stderr, "test JPEG writer: %s\n", message);
    std::abort();
}

// Most significant byte first, the order PNG uses for lengths and CRCs: 13 becomes 0, 0, 0, 13.
void putBE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

}  // namespace

std::vector<uint8_t> writePng(const PngSpec& spec) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngAbort, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth,
                 spec.colorType, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // The bound drops an incomplete last triple, so 7 bytes give two entries.
    for (std::size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_color_16 key{};
    // Gray and red share slot 0, because libpng reads `gray` for gray images and the other three
    // for RGB.
    key.gray = spec.trnsColor[0];
    key.red = spec.trnsColor[0];
    key.green = spec.trnsColor[1];
    key.blue = spec.trnsColor[2];
    // Palette alphas win over a colour key if a spec sets both. Either must be set before
    // png_write_info, which writes the PLTE and tRNS chunks.
    if (!spec.trnsAlpha.empty())
        png_set_tRNS(png, info, spec.trnsAlpha.data(), int(spec.trnsAlpha.size()), nullptr);
    else if (spec.hasTrnsColor)
        png_set_tRNS(png, info, nullptr, 0, &key);
    png_write_info(png, info);
    // Known only once the header is set, and rounded up to whole bytes: 11 one-bit pixels take 2.
    // `spec.rows` must hold height times this many bytes, as the row pointers below are not
    // checked against its size.
    std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows;
    auto* base = const_cast<uint8_t*>(spec.rows.data());
    for (int y = 0; y < spec.height; ++y) rows.push_back(base + std::size_t(y) * rowBytes);
    // Takes the full image and runs the Adam7 passes itself, so interlaced specs pass ordinary
    // rows too.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> writeJpeg(int width, int height, JpegKind kind,
                               std::span<const uint8_t> samples, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    // Replaces the standard handler, which would call exit, and is in place before
    // jpeg_create_compress can raise an error.
    errors.error_exit = jpegAbort;
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates and grows its own, which is why it is released with
    // std::free below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    int components = kind == JpegKind::Gray ? 1 : (kind == JpegKind::AdobeCmyk ? 4 : 3);
    cinfo.input_components = components;
    cinfo.in_color_space =
        kind == JpegKind::Gray ? JCS_GRAYSCALE : (kind == JpegKind::AdobeCmyk ? JCS_CMYK : JCS_RGB);
    // Derives its settings from in_color_space, so it must follow that assignment and precede the
    // adjustments below.
    jpeg_set_defaults(&cinfo);
    if (kind == JpegKind::AdobeCmyk) jpeg_set_colorspace(&cinfo, JCS_CMYK);
    // The scan script depends on the component count and colour space, so this comes after both
    // are settled.
    if (kind == JpegKind::ProgressiveRgb) jpeg_simple_progression(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::size_t rowBytes = std::size_t(width) * std::size_t(components);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* row = const_cast<JSAMPLE*>(samples.data() + cinfo.next_scanline * rowBytes);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // `buffer` and `size` get their final values in jpeg_finish_compress, so the copy cannot be
    // made earlier.
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::vector<uint8_t> assemblePng(const std::vector<RawChunk>& chunks) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const RawChunk& c : chunks) {
        putBE32(out, uint32_t(c.data.size()));
        // The CRC covers type and data but not the length, so its start is noted after the length
        // is written.
        std::size_t typeAt = out.size();
        out.insert(out.end(), c.type, c.type + 4);
        out.insert(out.end(), c.data.begin(), c.data.end());
        uLong crc = crc32(0L, out.data() + typeAt, uInt(out.size() - typeAt));
        putBE32(out, uint32_t(crc));
    }
    return out;
}

std::vector<uint8_t> ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType) {
    std::vector<uint8_t> data;
    putBE32(data, width);
    putBE32(data, height);
    // Compression, filter and interlace methods are 0, which completes the 13 bytes of header
    // data.
    data.insert(data.end(), {depth, colorType, 0, 0, 0});
    return data;
}

}  // namespace fw::test
