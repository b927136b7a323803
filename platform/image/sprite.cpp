/*
 * Builds sprites, checked views of a texture rectangle, and derives their size and corners in
 * world units. Both factories go through create, so the geometry methods can divide by
 * pixelsPerUnit without testing it.
 */
#include "platform/image/sprite.h"

#include <cmath>

namespace fw {

Sprite::Sprite(std::shared_ptr<const Texture> texture, PixelRect rect, Vec2 pivot,
               float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

std::shared_ptr<const Sprite> Sprite::create(std::shared_ptr<const Texture> texture, PixelRect rect,
                                             Vec2 pivot, float pixelsPerUnit) {
    if (!texture || rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0) return {};
    // Subtracting avoids the overflow that x + width could hit: in a texture 64 wide, a rectangle
    // 16 wide may start at 48 at most.
    if (rect.x > texture->width() - rect.width || rect.y > texture->height() - rect.height)
        return {};
    // The negated comparison also refuses NaN.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return {};
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) return {};
    return std::shared_ptr<const Sprite>(
        new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
}

std::shared_ptr<const Sprite> Sprite::whole(std::shared_ptr<const Texture> texture, Vec2 pivot,
                                            float pixelsPerUnit) {
    if (!texture) return {};
    PixelRect rect{0, 0, texture->width(), texture->height()};
    return create(std::move(texture), rect, pivot, pixelsPerUnit);
}

Vec2 Sprite::pivotPixels() const {
    return {pivot_.x * float(rect_.width), pivot_.y * float(rect_.height)};
}

Vec2 Sprite::worldSize() const {
    return {float(rect_.width) / pixelsPerUnit_, float(rect_.height) / pixelsPerUnit_};
}

// A 200 x 100 rectangle at 100 pixels per unit with a centred pivot spans (-1, -0.5) to (1, 0.5).
Vec2 Sprite::localMin() const {
    Vec2 size = worldSize();
    return {-pivot_.x * size.x, -pivot_.y * size.y};
}

Vec2 Sprite::localMax() const {
    return localMin() + worldSize();
}

}  // namespace fw
