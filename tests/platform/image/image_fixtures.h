#pragma once
// Test-side encoders built directly on libpng and libjpeg, so decoder tests do not depend on the
// encoder under test. Any library error aborts the test binary.

#include <cstdint>
#include <span>
#include <vector>

namespace fw::test {

struct PngSpec {
    int width = 0;
    int height = 0;
    int colorType = 0;  // PNG_COLOR_TYPE_*.
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> palette;    // RGB triples, for palette images.
    std::vector<uint8_t> trnsAlpha;  // Palette alphas.
    bool hasTrnsColor = false;
    uint16_t trnsColor[3] = {0, 0, 0};  // Gray in [0] or RGB.
    std::vector<uint8_t> rows;          // Packed rows as libpng expects them (16-bit big-endian).
};

std::vector<uint8_t> writePng(const PngSpec& spec);

enum class JpegKind { Rgb, Gray, AdobeCmyk, ProgressiveRgb };

// `samples` holds width x height pixels of 3 (Rgb), 1 (Gray) or 4 (AdobeCmyk, inverted ink)
// bytes.
std::vector<uint8_t> writeJpeg(int width, int height, JpegKind kind,
                               std::span<const uint8_t> samples, int quality = 95);

// A PNG file of one chunk list: signature, then each (type, data) with its CRC.
struct RawChunk {
    const char* type;
    std::vector<uint8_t> data;
};
std::vector<uint8_t> assemblePng(const std::vector<RawChunk>& chunks);
std::vector<uint8_t> ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType);

}  // namespace fw::test
