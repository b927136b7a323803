/*
 * Rasterises simple shapes onto a texture by working out, for each pixel near a shape, how much of
 * it the shape covers. Most shapes measure the distance from the pixel's centre to their edge and
 * pass 0.5 minus that distance to Canvas::blend, which clips, clamps and composites; the hills use
 * a height per column instead. The vertical gradient bypasses blend and overwrites pixels, so it
 * belongs before anything that should stay visible. Later calls paint over earlier ones, and the
 * tractor is composed from the other shapes in that way.
 */
#include "apps/kzvtool/content/canvas.h"

#include <algorithm>
#include <cmath>

namespace kzv {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Works in float so that a falling channel does not wrap: 200 to 100 at t = 0.25 gives 175. The
// caller keeps t within 0..1, as mix does, or the result may not fit a byte.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t));
}

// Distance from p to the segment a-b.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // Clamping the projection to 0..1 measures from an end point once p lies beyond it, which
    // gives lines their round ends. A zero-length segment uses t = 0 and so draws a dot, without
    // dividing by zero.
    float t = len2 > 0 ? clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0;
    float qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

}  // namespace

fw::Rgba8 mix(fw::Rgba8 a, fw::Rgba8 b, float t) {
    t = clamp01(t);
    return {lerpByte(a.r, b.r, t), lerpByte(a.g, b.g, t), lerpByte(a.b, b.b, t),
            lerpByte(a.a, b.a, t)};
}

fw::Rgba8 hsv(float hueDegrees, float saturation, float value) {
    // The second fmod brings negative hues into range: -30 becomes 330, then 5.5, which is the
    // last of the six sectors.
    float h = std::fmod(std::fmod(hueDegrees, 360.0f) + 360.0f, 360.0f) / 60.0f;
    float c = value * saturation;
    float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    switch (int(h)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    // Lifts all channels so that the largest equals `value`. For hue 90, saturation 0.5 and value
    // 0.8, c is 0.4, x is 0.2 and m is 0.4, giving 0.6, 0.8, 0.4.
    float m = value - c;
    return fw::toRgba8({r + m, g + m, b + m, 1});
}

void Canvas::blend(int x, int y, fw::Rgba8 c, float coverage) {
    // Drops pixels outside the texture, so callers may pass coordinates that run over its edges.
    if (x < 0 || y < 0 || x >= t_.width() || y >= t_.height()) return;
    float a = clamp01(coverage) * float(c.a) / 255.0f;
    if (a <= 0) return;
    fw::Rgba8 under = t_.getPixel32(x, y);
    fw::Rgba8 over = mix(under, c, a);
    // Replaces the alpha that mix interpolated, since painting must not make a pixel more
    // transparent. An alpha of 100 painted at a = 0.5 becomes 177.5, rounded to 178, and 255 stays
    // 255.
    over.a = uint8_t(std::lround(std::min(255.0f, float(under.a) + a * (255.0f - under.a))));
    t_.setPixel32(x, y, over);
}

void Canvas::verticalGradient(fw::Rgba8 top, fw::Rgba8 bottom) {
    for (int y = 0; y < t_.height(); ++y) {
        // The last row gets exactly `bottom`: three rows use t = 0, 0.5 and 1. A single row takes
        // `top` and avoids a division by zero.
        fw::Rgba8 c = mix(top, bottom, t_.height() > 1 ? float(y) / float(t_.height() - 1) : 0);
        for (int x = 0; x < t_.width(); ++x) t_.setPixel32(x, y, c);
    }
}

void Canvas::fillRect(float x0, float y0, float x1, float y1, fw::Rgba8 c) {
    fillRoundRect(x0, y0, x1, y1, 0, c);
}

void Canvas::fillRoundRect(float x0, float y0, float x1, float y1, float radius, fw::Rgba8 c) {
    // A radius over half the shorter side would turn the inner box inside out. A 20 by 10 box
    // asked for radius 8 gets 5, hence semicircular ends.
    radius = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
    int ix0 = int(std::floor(x0)), ix1 = int(std::ceil(x1));
    int iy0 = int(std::floor(y0)), iy1 = int(std::ceil(y1));
    for (int y = std::max(iy0, 0); y < std::min(iy1, t_.height()); ++y) {
        for (int x = std::max(ix0, 0); x < std::min(ix1, t_.width()); ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Signed distance to the rounded box, negative inside.
            float qx = std::fabs(px - (x0 + x1) / 2) - ((x1 - x0) / 2 - radius);
            float qy = std::fabs(py - (y0 + y1) / 2) - ((y1 - y0) / 2 - radius);
            float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            // A centre on the edge gets half coverage, and one half a pixel inside gets full. A
            // box ending at x = 10 therefore fills pixel 9, whose centre is 9.5, and keeps a sharp
            // side.
            blend(x, y, c, 0.5f - d);
        }
    }
}

void Canvas::fillCircle(float cx, float cy, float r, fw::Rgba8 c) {
    // The extra pixel on each side leaves room for the soft edge.
    for (int y = std::max(int(cy - r - 1), 0); y <= std::min(int(cy + r + 1), t_.height() - 1); ++y)
        for (int x = std::max(int(cx - r - 1), 0); x <= std::min(int(cx + r + 1), t_.width() - 1);
             ++x) {
            float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - r;
            blend(x, y, c, 0.5f - d);
        }
}

void Canvas::strokeCircle(float cx, float cy, float r, float width, fw::Rgba8 c) {
    float outer = r + width / 2;
    for (int y = std::max(int(cy - outer - 1), 0);
         y <= std::min(int(cy + outer + 1), t_.height() - 1); ++y)
        for (int x = std::max(int(cx - outer - 1), 0);
             x <= std::min(int(cx + outer + 1), t_.width() - 1); ++x) {
            // Distance from the ring's centre line, inside or outside alike. With r = 10 and width
            // 4, coverage falls to half at 8 and 12 from the centre.
            float d = std::fabs(std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - r);
            blend(x, y, c, 0.5f - (d - width / 2));
        }
}

void Canvas::fillHills(float base, float amplitude, float frequency, float phase, fw::Rgba8 c) {
    for (int x = 0; x < t_.width(); ++x) {
        float top = base + amplitude * std::sin((float(x) + 0.5f) * frequency + phase);
        // Coverage is the part of the pixel below the curve: with top = 10.3, row 9 gets none, row
        // 10 gets 0.7 and row 11 is clamped to full.
        for (int y = std::max(int(top) - 1, 0); y < t_.height(); ++y)
            blend(x, y, c, float(y) + 1.0f - top);
    }
}

void Canvas::line(float x0, float y0, float x1, float y1, float width, fw::Rgba8 c) {
    float h = width / 2 + 1;
    int minX = int(std::min(x0, x1) - h), maxX = int(std::max(x0, x1) + h);
    int minY = int(std::min(y0, y1) - h), maxY = int(std::max(y0, y1) + h);
    for (int y = std::max(minY, 0); y <= std::min(maxY, t_.height() - 1); ++y)
        for (int x = std::max(minX, 0); x <= std::min(maxX, t_.width() - 1); ++x) {
            float d = segmentDistance(float(x) + 0.5f, float(y) + 0.5f, x0, y0, x1, y1);
            blend(x, y, c, 0.5f - (d - width / 2));
        }
}

void Canvas::tractor(float x, float groundY, float size, fw::Rgba8 body, fw::Rgba8 wheels,
                     float wheelTurn) {
    const float u = size / 100.0f;  // The drawing is laid out on a 100-unit-long tractor.
    // The rear centre lies one rear radius right of x, so that wheel's left edge is at x.
    const float rearR = 22 * u, frontR = 13 * u;
    const float rearX = x + 22 * u, frontX = x + 82 * u;
    const fw::Rgba8 glass = mix(body, {235, 245, 255, 255}, 0.7f);
    const fw::Rgba8 hub = mix(wheels, {230, 230, 230, 255}, 0.6f);

    // The order matters: the window goes over the cab, and the wheels come last to cover the lower
    // edge of the body.
    fillRoundRect(x + 30 * u, groundY - 42 * u, x + 98 * u, groundY - 18 * u, 4 * u, body);
    fillRoundRect(x + 10 * u, groundY - 78 * u, x + 50 * u, groundY - 30 * u, 5 * u, body);
    fillRoundRect(x + 16 * u, groundY - 72 * u, x + 44 * u, groundY - 50 * u, 3 * u, glass);
    fillRect(x + 6 * u, groundY - 82 * u, x + 54 * u, groundY - 76 * u, body);
    line(x + 78 * u, groundY - 42 * u, x + 78 * u, groundY - 62 * u, 4 * u, wheels);

    for (auto [cx, r] : {std::pair{rearX, rearR}, std::pair{frontX, frontR}}) {
        float cy = groundY - r;
        fillCircle(cx, cy, r, wheels);
        fillCircle(cx, cy, r * 0.45f, hub);
        for (int k = 0; k < 4; ++k) {
            // Spokes are a quarter turn apart, so turning by a quarter looks the same. The angle
            // is in radians, and as y points down, a growing wheelTurn rolls clockwise, forwards
            // for a tractor facing right.
            float a = wheelTurn + float(k) * 3.14159265f / 2;
            line(cx, cy, cx + std::cos(a) * r * 0.4f, cy + std::sin(a) * r * 0.4f, 2.5f * u,
                 wheels);
        }
    }
}

}  // namespace kzv
