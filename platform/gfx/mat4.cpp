/*
 * Multiplies, inverts and builds the matrices that take world points to clip space. A view matrix
 * moves the world in front of the eye, a projection then scales it and maps depth to -1..1, and
 * their product is written projection * view because the right-hand factor acts first. inverse()
 * undoes such a product, and transformPoint() applies one to a single point. The builders rely on
 * a fresh Mat4 being the identity and overwrite only the entries that differ, except
 * perspective(), which clears it first.
 */
#include "platform/gfx/mat4.h"

#include <cmath>
#include <numbers>

namespace fw::gfx {

// Works on a separate result, so `a = a * b` is fine. Applied to a point, the product does `o`
// first and this matrix second.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // A point level with the eye of a perspective view has w = 0 and no finite image; dividing by
    // 1 instead keeps the result free of infinities.
    if (std::fabs(w) < 1e-12f) w = 1;
    return {x / w, y / w, z / w};
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion (the well-known closed form of the 4 x 4 inverse).
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The determinant comes from the first row of cofactors times the first column of the matrix,
    // so no further products are needed. The limit is absolute: a uniform scale of 1e-5 has
    // determinant 1e-15 and is inverted, while 1e-7 gives 1e-21 and returns the identity.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (std::fabs(det) < 1e-20f) return {};
    Mat4 r;
    for (std::size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

Mat4 Mat4::view(Vec3 eye, Quat rotation) {
    Quat inv = rotation.inverse();
    Vec3 x = inv * Vec3{1, 0, 0}, y = inv * Vec3{0, 1, 0}, z = inv * Vec3{0, 0, 1};
    // The eye itself has to land on the origin. With no rotation and an eye at (0, 0, -10), t is
    // (0, 0, 10), so the world's origin lies 10 in front of the camera.
    Vec3 t = inv * (-eye);
    Mat4 r;
    // Columns are the images of the world axes in camera space.
    r.at(0, 0) = x.x;
    r.at(1, 0) = x.y;
    r.at(2, 0) = x.z;
    r.at(0, 1) = y.x;
    r.at(1, 1) = y.y;
    r.at(2, 1) = y.z;
    r.at(0, 2) = z.x;
    r.at(1, 2) = z.y;
    r.at(2, 2) = z.z;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    float f = 1.0f / std::tan(fovYDegrees * 0.5f * std::numbers::pi_v<float> / 180);
    Mat4 r;
    // The identity's 1 in the bottom right corner must go, or w would be z + 1 instead of z.
    r.m.fill(0);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // These two entries put nearZ at -1 and farZ at 1 after the divide by w. For 1 and 3 they are
    // 2 and -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3. Equal planes would divide by zero.
    r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    r.at(2, 3) = -2 * farZ * nearZ / (farZ - nearZ);
    r.at(3, 2) = 1;
    return r;
}

Mat4 Mat4::orthographic(float halfW, float halfH, float nearZ, float farZ) {
    Mat4 r;
    r.at(0, 0) = 1 / halfW;
    r.at(1, 1) = 1 / halfH;
    // Linear in z, as w stays 1: planes at 0 and 10 give 0.2 * z - 1, which is -1 at the near
    // plane and 1 at the far one.
    r.at(2, 2) = 2 / (farZ - nearZ);
    r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

}  // namespace fw::gfx
