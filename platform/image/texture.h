#pragma once
// A picture in memory: size, pixel format and row-major bytes, top row first. Pixel coordinates
// follow the bytes: (0, 0) is the top-left pixel, y grows downwards.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/math.h"

namespace fw {

enum class TextureFormat { RGBA8, RGB8 };

// How a texture is sampled when drawn: its pixels stay as they are.
enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

int bytesPerPixel(TextureFormat format);  // 4 for RGBA8, 3 for RGB8.

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
};

Rgba8 toRgba8(Color c);  // Channels clamped to [0, 1] and rounded to the nearest byte.
Color toColor(Rgba8 c);  // Each byte / 255.

// Decoding refuses pictures beyond these before it allocates their pixels.
inline constexpr int kMaxTextureSide = 16384;
inline constexpr int64_t kMaxTexturePixels = int64_t{1} << 25;

class Texture {
  public:
    Texture() = default;  // 0 x 0, RGBA8.
    // Transparent black pixels; a negative side reads as 0.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    // Takes `pixels` (height x rowBytes bytes); a size that does not match gives 0 x 0.
    Texture(int width, int height, TextureFormat format, std::vector<uint8_t> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    std::size_t rowBytes() const { return std::size_t(width_) * bytesPerPixel(format_); }
    std::span<const uint8_t> pixels() const { return pixels_; }  // height x rowBytes bytes.
    std::span<uint8_t> pixels() { return pixels_; }

    // Coordinates outside the texture are clamped to its edge; an empty texture reads {0,0,0,0}.
    // RGB8 textures read alpha 255 and ignore the alpha written.
    Rgba8 getPixel32(int x, int y) const;
    Color getPixel(int x, int y) const { return toColor(getPixel32(x, y)); }
    void setPixel32(int x, int y, Rgba8 c);  // Ignored outside the texture.
    void setPixel(int x, int y, Color c) { setPixel32(x, y, toRgba8(c)); }
    void fill(Rgba8 c);

    // Decodes PNG or JPEG bytes (told apart by their signature) into RGBA8, replacing size and
    // format. On anything it cannot decode it returns false and the texture is unchanged.
    bool loadImage(std::span<const uint8_t> bytes);

    std::vector<uint8_t> encodePNG() const;  // A PNG file of this texture; empty for 0 x 0.

    FilterMode filterMode() const { return filter_; }  // Default: Bilinear.
    void setFilterMode(FilterMode mode) { filter_ = mode; }
    WrapMode wrapMode() const { return wrap_; }  // Default: Clamp.
    void setWrapMode(WrapMode mode) { wrap_ = mode; }

  private:
    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA8;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Clamp;
    std::vector<uint8_t> pixels_;
};

}  // namespace fw
