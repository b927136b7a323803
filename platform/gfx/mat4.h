#pragma once
// A 4 x 4 float matrix, column-major as GL takes it, and the few transforms the renderer needs.
// The world is left-handed (x right, y up, z forward); so is GL's clip space, so views only
// change basis and projections map +z forward to depth.

#include <array>

#include "platform/base/math.h"

namespace fw::gfx {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[std::size_t(col * 4 + row)]; }
    float at(int row, int col) const { return m[std::size_t(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;  // With the perspective divide.
    Mat4 inverse() const;               // The identity for a singular matrix.

    // World to camera space for an eye at `eye` turned by `rotation` (camera looks along +z).
    static Mat4 view(Vec3 eye, Quat rotation);
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    // Half extents `halfW` x `halfH`, depth from `nearZ` to `farZ` along +z.
    static Mat4 orthographic(float halfW, float halfH, float nearZ, float farZ);
};

}  // namespace fw::gfx
