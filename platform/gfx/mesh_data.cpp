/*
 * Builds triangle lists for simple solids and appends them to one growing mesh, so a model is a
 * chain of shape calls on the same object. Each shape works out corners around its own origin and
 * passes them through vertex(), which turns and then moves them by the Place; flat four-cornered
 * faces go through quad(). Indices count from the start of the whole mesh, so every shape notes
 * the vertex count before adding its own. Normals are given explicitly and do not depend on the
 * order of the corners.
 */
#include "platform/gfx/mesh_data.h"

#include <cmath>
#include <numbers>

namespace fw::gfx {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

}  // namespace

// Copies another mesh in, shifting its indices past the vertices already here: after one box (24
// vertices) its index 0 becomes 24. `other` must be a different mesh, because its vectors are
// walked while these grow.
void MeshData::append(const MeshData& other, const Place& place) {
    auto base = std::uint32_t(vertices.size());
    for (Vertex v : other.vertices) {
        Vec3 p = place.turn * Vec3{v.px, v.py, v.pz} + place.at;
        // Normals are turned but not moved, and a Place has no scale, so their length is kept.
        Vec3 n = place.turn * Vec3{v.nx, v.ny, v.nz};
        v.px = p.x, v.py = p.y, v.pz = p.z;
        v.nx = n.x, v.ny = n.y, v.nz = n.z;
        vertices.push_back(v);
    }
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

void MeshData::vertex(Vec3 p, Vec3 n, Paint paint, const Place& place, float u, float v) {
    Vec3 wp = place.turn * p + place.at;
    Vec3 wn = place.turn * n;
    // The alpha slot carries the tint flag, not opacity; the paint's own alpha is dropped.
    // Paint::tint(0.5f) is stored as 0.5, 0.5, 0.5, 1.
    vertices.push_back({wp.x, wp.y, wp.z, wn.x, wn.y, wn.z, paint.color.r, paint.color.g,
                        paint.color.b, paint.tinted ? 1.0f : 0.0f, u, v});
}

void MeshData::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Paint paint, const Place& place,
                    float u0, float v0, float u1, float v1) {
    auto base = std::uint32_t(vertices.size());
    vertex(a, normal, paint, place, u0, v0);
    vertex(b, normal, paint, place, u1, v0);
    vertex(c, normal, paint, place, u1, v1);
    vertex(d, normal, paint, place, u0, v1);
    // Two triangles sharing the diagonal from a to c.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Corners are not shared between faces, since each of the three faces meeting there needs its own
// normal.
MeshData& MeshData::box(Vec3 size, Paint paint, const Place& place) {
    float x = size.x / 2, y = size.y / 2, z = size.z / 2;
    quad({x, -y, -z}, {x, -y, z}, {x, y, z}, {x, y, -z}, {1, 0, 0}, paint, place);
    quad({-x, -y, z}, {-x, -y, -z}, {-x, y, -z}, {-x, y, z}, {-1, 0, 0}, paint, place);
    quad({-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}, {0, 1, 0}, paint, place);
    quad({-x, -y, z}, {x, -y, z}, {x, -y, -z}, {-x, -y, -z}, {0, -1, 0}, paint, place);
    quad({x, -y, z}, {-x, -y, z}, {-x, y, z}, {x, y, z}, {0, 0, 1}, paint, place);
    quad({-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z}, {0, 0, -1}, paint, place);
    return *this;
}

MeshData& MeshData::cylinderX(float radius, float length, Paint paint, const Place& place,
                              int sides) {
    // The quarter turn lays the y axis along x. As the right-hand factor it acts before the
    // caller's turn, and the centre stays at place.at.
    Place turned{place.at, place.turn * Quat::angleAxis(-90, {0, 0, 1})};
    return cylinderY(radius, length, paint, {turned.at, turned.turn}, sides);
}

MeshData& MeshData::cylinderY(float radius, float height, Paint paint, const Place& place,
                              int sides) {
    float h = height / 2;
    for (int i = 0; i < sides; ++i) {
        float a0 = kTau * float(i) / float(sides), a1 = kTau * float(i + 1) / float(sides);
        Vec3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        Vec3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        // One normal at the middle angle for all four corners gives each side a flat look. A side
        // adds 10 vertices and 4 triangles, so 10 sides make 100 and 40.
        Vec3 n{std::cos((a0 + a1) / 2), 0, std::sin((a0 + a1) / 2)};
        quad({p1.x, -h, p1.z}, {p0.x, -h, p0.z}, {p0.x, h, p0.z}, {p1.x, h, p1.z}, n, paint, place);
        // Caps as thin fans, one triangle per side.
        auto base = std::uint32_t(vertices.size());
        // `base` was read after quad() had added its four vertices, so the six cap vertices are
        // numbered from here.
        vertex({0, h, 0}, {0, 1, 0}, paint, place, 0.5f, 0.5f);
        vertex({p0.x, h, p0.z}, {0, 1, 0}, paint, place, 0, 0);
        vertex({p1.x, h, p1.z}, {0, 1, 0}, paint, place, 1, 0);
        vertex({0, -h, 0}, {0, -1, 0}, paint, place, 0.5f, 0.5f);
        vertex({p1.x, -h, p1.z}, {0, -1, 0}, paint, place, 0, 0);
        vertex({p0.x, -h, p0.z}, {0, -1, 0}, paint, place, 1, 0);
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    }
    return *this;
}

MeshData& MeshData::coneY(float radius, float height, Paint paint, const Place& place, int sides) {
    for (int i = 0; i < sides; ++i) {
        float a0 = kTau * float(i) / float(sides), a1 = kTau * float(i + 1) / float(sides);
        Vec3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        Vec3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        float am = (a0 + a1) / 2;
        // Perpendicular to the cone's slope at the middle angle: radius 3 and height 4 give 0.8
        // outwards and 0.6 up.
        Vec3 n = Vec3{std::cos(am) * height, radius, std::sin(am) * height}.normalized();
        auto base = std::uint32_t(vertices.size());
        vertex(p1, n, paint, place, 0, 0);
        vertex(p0, n, paint, place, 1, 0);
        vertex({0, height, 0}, n, paint, place, 0.5f, 1);
        vertex({0, 0, 0}, {0, -1, 0}, paint, place, 0.5f, 0.5f);
        vertex(p0, {0, -1, 0}, paint, place, 0, 0);
        vertex(p1, {0, -1, 0}, paint, place, 1, 0);
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    }
    return *this;
}

MeshData& MeshData::sphere(float radius, Paint paint, const Place& place, int rings, int sides) {
    auto base = std::uint32_t(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        float phi = std::numbers::pi_v<float> * float(r) / float(rings);
        // Runs to `sides` inclusive: the last column repeats the first one's position so that u
        // can reach 1 at the seam. The defaults give 7 rows of 11, or 77 vertices, with normals
        // shared between neighbouring faces for smooth shading.
        for (int s = 0; s <= sides; ++s) {
            float th = kTau * float(s) / float(sides);
            Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            vertex(n * radius, n, paint, place, float(s) / float(sides), float(r) / float(rings));
        }
    }
    auto row = std::uint32_t(sides + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            // `b` is the vertex one row below `a`. In the first and last ring one triangle of each
            // pair collapses, because a whole row sits at the pole.
            std::uint32_t a = base + std::uint32_t(r) * row + std::uint32_t(s), b = a + row;
            indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    return *this;
}

MeshData& MeshData::plane(float sizeX, float sizeZ, Paint paint, const Place& place, float tilesU,
                          float tilesV) {
    float x = sizeX / 2, z = sizeZ / 2;
    // Coordinates above 1 count on a repeating texture: tilesU = 4 runs u from 0 to 4.
    quad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0}, paint, place, 0, 0, tilesU,
         tilesV);
    return *this;
}

MeshData& MeshData::roof(Vec3 size, Paint paint, const Place& place) {
    float x = size.x / 2, y = size.y, z = size.z / 2;
    // Perpendicular to each slope: with size.y = 3 and size.z = 8 the left one is (0, 0.8, -0.6).
    // The eaves lie at y = 0 and the ridge at size.y, so the shape stands on its Place instead of
    // being centred on it, and it has no underside.
    Vec3 left = Vec3{0, z, -y}.normalized(), right = Vec3{0, z, y}.normalized();
    quad({-x, 0, -z}, {x, 0, -z}, {x, y, 0}, {-x, y, 0}, left, paint, place);
    quad({x, 0, z}, {-x, 0, z}, {-x, y, 0}, {x, y, 0}, right, paint, place);
    auto base = std::uint32_t(vertices.size());
    vertex({x, 0, -z}, {1, 0, 0}, paint, place, 0, 0);
    vertex({x, 0, z}, {1, 0, 0}, paint, place, 1, 0);
    vertex({x, y, 0}, {1, 0, 0}, paint, place, 0.5f, 1);
    vertex({-x, 0, z}, {-1, 0, 0}, paint, place, 0, 0);
    vertex({-x, 0, -z}, {-1, 0, 0}, paint, place, 1, 0);
    vertex({-x, y, 0}, {-1, 0, 0}, paint, place, 0.5f, 1);
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    return *this;
}

}  // namespace fw::gfx
