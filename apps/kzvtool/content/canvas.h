#pragma once
// Drawing on a texture for the sample content's pictures: fills, gradients and a few shapes,
// each blended over what is there with anti-aliased edges. Coordinates are pixels with (0, 0)
// the top-left corner, as in fw::Texture.

#include "platform/image/texture.h"

namespace kzv {

fw::Rgba8 mix(fw::Rgba8 a, fw::Rgba8 b, float t);  // t = 0 gives a, 1 gives b.
fw::Rgba8 hsv(float hueDegrees, float saturation, float value);

class Canvas {
  public:
    explicit Canvas(fw::Texture& target) : t_(target) {}

    void blend(int x, int y, fw::Rgba8 c, float coverage);  // Coverage 0..1 times c's alpha.
    void verticalGradient(fw::Rgba8 top, fw::Rgba8 bottom);
    void fillRect(float x0, float y0, float x1, float y1, fw::Rgba8 c);
    void fillRoundRect(float x0, float y0, float x1, float y1, float radius, fw::Rgba8 c);
    void fillCircle(float cx, float cy, float r, fw::Rgba8 c);
    void strokeCircle(float cx, float cy, float r, float width, fw::Rgba8 c);
    // Fills everything below y = base + amplitude * sin(x * frequency + phase).
    void fillHills(float base, float amplitude, float frequency, float phase, fw::Rgba8 c);
    // A thick line segment with round ends.
    void line(float x0, float y0, float x1, float y1, float width, fw::Rgba8 c);
    // A tractor facing right, `size` pixels long, its rear wheel standing on (x, groundY).
    void tractor(float x, float groundY, float size, fw::Rgba8 body, fw::Rgba8 wheels,
                 float wheelTurn = 0);

    int width() const { return t_.width(); }
    int height() const { return t_.height(); }

  private:
    fw::Texture& t_;
};

}  // namespace kzv
