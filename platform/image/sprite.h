#pragma once
// A sprite: a rectangle of a texture with a pivot and a scale from pixels to world units.

#include <memory>

#include "platform/base/math.h"
#include "platform/image/texture.h"

namespace fw {

// A rectangle in texture pixels, in the texture's coordinates (origin at the top-left pixel).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class Sprite {
  public:
    // Null unless the texture is set, the rectangle is non-empty and lies inside the texture,
    // and pixelsPerUnit > 0. The pivot is normalised over the rectangle as it is drawn:
    // (0, 0) is its bottom-left corner, (1, 1) its top-right, (0.5, 0.5) its centre.
    static std::shared_ptr<const Sprite> create(std::shared_ptr<const Texture> texture,
                                                PixelRect rect, Vec2 pivot = {0.5f, 0.5f},
                                                float pixelsPerUnit = 100.0f);
    // The whole texture; null for an empty or missing texture.
    static std::shared_ptr<const Sprite> whole(std::shared_ptr<const Texture> texture,
                                               Vec2 pivot = {0.5f, 0.5f},
                                               float pixelsPerUnit = 100.0f);

    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    PixelRect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    Vec2 pivotPixels() const;  // Pivot in pixels from the rectangle's bottom-left corner.
    Vec2 worldSize() const;    // Rectangle size / pixelsPerUnit.
    Vec2 localMin() const;     // Bottom-left corner in world units, relative to the pivot.
    Vec2 localMax() const;     // Top-right corner in world units, relative to the pivot.

  private:
    Sprite(std::shared_ptr<const Texture> texture, PixelRect rect, Vec2 pivot, float pixelsPerUnit);

    std::shared_ptr<const Texture> texture_;
    PixelRect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace fw
