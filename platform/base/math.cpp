/*
 * Implements the vector and quaternion operations that need square roots or trigonometry.
 * Rotations are built from an axis and angle, from Euler angles or from a forward direction, then
 * combined and applied through the two multiplication operators. Degrees are turned into radians
 * on the way in and back on the way out.
 */
#include "platform/base/math.h"

#include <numbers>

namespace fw {

namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.f;
}

Vec3 Vec3::normalized() const {
    float l = length();
    return l > 0 ? *this / l : Vec3{};
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.normalized();
    float h = degrees * kDeg * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    // No direction to look in: the result is the identity rotation.
    if (f.length() == 0) return {};
    Vec3 r = cross(up, f).normalized();
    if (r.length() == 0) r = cross(Vec3{0, 0, 1}, f).normalized();  // Looking straight up/down.
    // Reached when forward and up both lie along z, where both cross products vanish.
    if (r.length() == 0) r = {1, 0, 0};
    Vec3 u = cross(f, r);
    // From the rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z,
          m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch takes its root from the largest term, so s stays well above zero as a divisor.
    // Facing (0, 0, -1) gives a trace of -1 and m11 of 1, hence s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Quat Quat::euler(Vec3 d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    // A shortcut for q * v * inverse(q) that holds only for unit quaternions.
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.f;
    return v + t * w + cross(u, t);
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): yaw (y), pitch (x), roll (z) with the same axis order.
    float sinx = 2.f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinx = sinx > 1 ? 1 : (sinx < -1 ? -1 : sinx);
    float ex = std::asin(sinx);
    float ey = std::atan2(2.f * (w * y + x * z), 1.f - 2.f * (x * x + y * y));
    float ez = std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (x * x + z * z));
    auto wrap = [](float r) {
        float d = r / kDeg;
        while (d < 0) d += 360.f;
        while (d >= 360.f) d -= 360.f;
        // -90 comes out as 270. A tiny negative angle plus 360 can round to exactly 360, which the
        // second loop brings to 0.
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace fw
