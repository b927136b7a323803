#pragma once
// Geometry built on the CPU: vertices with position, normal, colour and texture coordinates,
// and the shapes models are put together from. A vertex colour with alpha 1 is multiplied by
// the drawn instance's tint (the object's material colour); alpha 0 keeps the colour fixed
// (tyres stay black on a red tractor).

#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace fw::gfx {

struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float r, g, b, a;
    float u, v;
};

// A part's colour: fixed, or the instance's tint times `color`.
struct Paint {
    Color color{1, 1, 1, 1};
    bool tinted = false;
    static Paint tint(float shade = 1) { return {{shade, shade, shade, 1}, true}; }
    static Paint fixed(Color c) { return {c, false}; }
};

// Where a shape goes inside its model.
struct Place {
    Vec3 at{};
    Quat turn{};
    static Place pos(float x, float y, float z) { return {{x, y, z}, {}}; }
};

class MeshData {
  public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t triangles() const { return indices.size() / 3; }
    void append(const MeshData& other, const Place& place = {});

    // A box of `size` centred at `place`.
    MeshData& box(Vec3 size, Paint paint, const Place& place = {});
    // A cylinder along local x (wheels, rollers), `sides` faces round.
    MeshData& cylinderX(float radius, float length, Paint paint, const Place& place = {},
                        int sides = 12);
    // A cylinder along local y (posts, stalks, exhausts).
    MeshData& cylinderY(float radius, float height, Paint paint, const Place& place = {},
                        int sides = 10);
    // A cone along local +y with its base centred at `place`.
    MeshData& coneY(float radius, float height, Paint paint, const Place& place = {},
                    int sides = 10);
    // A low-poly ball.
    MeshData& sphere(float radius, Paint paint, const Place& place = {}, int rings = 6,
                     int sides = 10);
    // A square in x/z facing up, `size` across, texture repeated `tiles` times.
    MeshData& plane(float sizeX, float sizeZ, Paint paint, const Place& place = {},
                    float tilesU = 1, float tilesV = 1);
    // A gable roof over x (ridge along x): `size` its bounding box.
    MeshData& roof(Vec3 size, Paint paint, const Place& place = {});

  private:
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Paint paint, const Place& place,
              float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    void vertex(Vec3 p, Vec3 n, Paint paint, const Place& place, float u, float v);
};

}  // namespace fw::gfx
