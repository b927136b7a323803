/*
 * Places local shapes in the world and answers bounds, overlap and ray questions about them.
 * toWorld does the scaling and rotation once; the tests then work on its result and rely on its
 * unit axes and non-negative extents. Box tests first move the other shape or the ray into the
 * box's own axes, where the box is a plain range on each axis.
 */
#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fw {

namespace {

using Kind = Shape::Kind;

Quat normalizedOrIdentity(Quat q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negation so that a NaN length also falls back to the default rotation.
    if (!(n > 0)) return {};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Vec3 absv(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float comp(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

Vec3 toLocal(const WorldShape& b, Vec3 p) {
    Vec3 d = p - b.center;
    return {dot(d, b.axis[0]), dot(d, b.axis[1]), dot(d, b.axis[2])};
}

Vec3 toLocalDir(const WorldShape& b, Vec3 d) {
    return {dot(d, b.axis[0]), dot(d, b.axis[1]), dot(d, b.axis[2])};
}

// Looks for an axis on which the projections are disjoint: the three face normals of each box,
// then the nine cross products of their edges. One such axis proves separation. The >= makes
// touching count as separated: unit cubes one apart give 1 >= .5 + .5.
bool boxBox(const WorldShape& a, const WorldShape& b) {
    // Edge-edge axes of nearly parallel edges degenerate to zero length; the epsilon keeps them
    // from claiming a separation that the face axes did not find.
    constexpr float kEps = 1e-6f;
    float r[3][3], ar[3][3], er[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = dot(a.axis[i], b.axis[j]);
            ar[i][j] = std::fabs(r[i][j]);
            er[i][j] = ar[i][j] + kEps;
        }
    }
    Vec3 tv = toLocal(a, b.center);
    float t[3] = {tv.x, tv.y, tv.z};
    float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};

    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2];
        if (std::fabs(t[i]) >= ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j];
        // Column j of r is b's axis j in a's frame, so this projects the centre offset onto it.
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) >= ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // For the axis a[i] x b[j], extents i of a and j of b drop out, being perpendicular to
            // it. The axis is not unit length, but both sides of the comparison scale alike.
            float ra = ea[i1] * er[i2][j] + ea[i2] * er[i1][j];
            float rb = eb[j1] * er[i][j2] + eb[j2] * er[i][j1];
            float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tl) >= ra + rb) return false;
        }
    }
    return true;
}

bool boxSphere(const WorldShape& box, const WorldShape& sphere) {
    Vec3 p = toLocal(box, sphere.center);
    Vec3 e = box.halfExtents;
    // The point of the box nearest the sphere's centre. clamp needs -e <= e, which holds because
    // toWorld makes extents non-negative.
    Vec3 q{std::clamp(p.x, -e.x, e.x), std::clamp(p.y, -e.y, e.y), std::clamp(p.z, -e.z, e.z)};
    Vec3 d = p - q;
    return dot(d, d) < sphere.radius * sphere.radius;
}

bool sphereSphere(const WorldShape& a, const WorldShape& b) {
    Vec3 d = b.center - a.center;
    float r = a.radius + b.radius;
    return dot(d, d) < r * r;
}

}  // namespace

WorldShape toWorld(const Shape& shape, const Pose& pose) {
    WorldShape w;
    w.kind = shape.kind;
    Quat q = normalizedOrIdentity(pose.rotation);
    Vec3 s = absv(pose.scale);
    // The centre offset uses the signed scale, so a mirrored object mirrors the offset, while
    // sizes use the absolute scale.
    w.center = pose.position + q * fw::scale(shape.center, pose.scale);
    if (shape.kind == Kind::Box) {
        w.axis[0] = q * Vec3{1, 0, 0};
        w.axis[1] = q * Vec3{0, 1, 0};
        w.axis[2] = q * Vec3{0, 0, 1};
        w.halfExtents = fw::scale(absv(shape.halfExtents), s);
    } else {
        w.radius = std::fabs(shape.radius) * std::max({s.x, s.y, s.z});
    }
    return w;
}

Aabb boundsOf(const WorldShape& s) {
    Vec3 e;
    if (s.kind == Kind::Box) {
        // Each world axis sums the reach of all three box axes: a unit cube turned 45 degrees
        // about y reaches about .707 along x.
        e = absv(s.axis[0]) * s.halfExtents.x + absv(s.axis[1]) * s.halfExtents.y +
            absv(s.axis[2]) * s.halfExtents.z;
    } else {
        e = {s.radius, s.radius, s.radius};
    }
    return {s.center - e, s.center + e};
}

bool overlaps(const WorldShape& a, const WorldShape& b) {
    if (a.kind == Kind::Box) return b.kind == Kind::Box ? boxBox(a, b) : boxSphere(a, b);
    return b.kind == Kind::Box ? boxSphere(b, a) : sphereSphere(a, b);
}

std::optional<float> raycast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance) {
    if (s.kind == Kind::Sphere) {
        Vec3 m = origin - s.center;
        float b = dot(m, dir), c = dot(m, m) - s.radius * s.radius;
        // c < 0 means the ray starts inside, b > 0 that it points away from the centre.
        if (c < 0 || b > 0) return std::nullopt;
        float disc = b * b - c;
        if (disc < 0) return std::nullopt;
        // The nearer root, with dir taken as unit length. From 3 away with radius 1: b = -3, c =
        // 8, disc = 1, t = 2.
        float t = std::max(0.f, -b - std::sqrt(disc));
        if (t > maxDistance) return std::nullopt;
        return t;
    }
    Vec3 o = toLocal(s, origin), d = toLocalDir(s, dir);
    float tmin = 0, tmax = maxDistance;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        float oi = comp(o, i), di = comp(d, i), ei = comp(s.halfExtents, i);
        if (std::fabs(oi) >= ei) inside = false;
        // A ray parallel to this slab never crosses its planes, and dividing by di could give NaN
        // or infinity; only its position decides.
        if (std::fabs(di) < std::numeric_limits<float>::min()) {
            if (oi < -ei || oi > ei) return std::nullopt;
            continue;
        }
        float t1 = (-ei - oi) / di, t2 = (ei - oi) / di;
        if (t1 > t2) std::swap(t1, t2);
        // The ray is in the box while it is in all three slabs: from the latest entry to the
        // earliest exit.
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    if (inside) return std::nullopt;
    return tmin;
}

}  // namespace fw
