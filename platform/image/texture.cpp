/*
 * Keeps a picture as tightly packed rows: a pixel starts at byte y * rowBytes() + x *
 * bytesPerPixel(). Reads and writes share that formula, which holds only while pixels_ matches the
 * size and format, so the constructors and loadImage() set these together.
 */
#include "platform/image/texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/image/codecs.h"

namespace fw {

int bytesPerPixel(TextureFormat format) {
    return format == TextureFormat::RGB8 ? 3 : 4;
}

Rgba8 toRgba8(Color c) {
    // Clamping first keeps the value within a byte before the cast. Halves round away from zero:
    // 0.5 gives 127.5, stored as 128.
    auto byte = [](float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color toColor(Rgba8 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format) {
    pixels_.assign(rowBytes() * std::size_t(height_), 0);
}

Texture::Texture(int width, int height, TextureFormat format, std::vector<uint8_t> pixels)
    : format_(format) {
    // The sides are tested before the product, since a negative int would convert to a huge
    // size_t. After a mismatch the requested format is still kept.
    if (width <= 0 || height <= 0 ||
        pixels.size() != std::size_t(width) * bytesPerPixel(format) * std::size_t(height))
        return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
}

Rgba8 Texture::getPixel32(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {0, 0, 0, 0};
    // std::clamp needs an upper bound not below 0, hence the early return above. In a 4 x 2 RGB8
    // texture, (9, 1) reads x = 3, at byte 12 + 9 = 21.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p =
        pixels_.data() + std::size_t(y) * rowBytes() + std::size_t(x) * bytesPerPixel(format_);
    return {p[0], p[1], p[2], format_ == TextureFormat::RGBA8 ? p[3] : uint8_t(255)};
}

void Texture::setPixel32(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p =
        pixels_.data() + std::size_t(y) * rowBytes() + std::size_t(x) * bytesPerPixel(format_);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    if (format_ == TextureFormat::RGBA8) p[3] = c.a;
}

void Texture::fill(Rgba8 c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) setPixel32(x, y, c);
}

bool Texture::loadImage(std::span<const uint8_t> bytes) {
    // Decoding into a local leaves the members alone on failure. Filter and wrap modes survive a
    // successful load.
    image_codecs::DecodedImage decoded;
    bool ok = false;
    if (image_codecs::looksLikePng(bytes))
        ok = image_codecs::decodePng(bytes, decoded);
    else if (image_codecs::looksLikeJpeg(bytes))
        ok = image_codecs::decodeJpeg(bytes, decoded);
    if (!ok) return false;
    width_ = decoded.width;
    height_ = decoded.height;
    format_ = TextureFormat::RGBA8;
    pixels_ = std::move(decoded.rgba);
    return true;
}

std::vector<uint8_t> Texture::encodePNG() const {
    if (width_ == 0 || height_ == 0) return {};
    return image_codecs::encodePng(width_, height_, format_, pixels_);
}

}  // namespace fw
