#pragma once
// One frame's draws before they reach GL: each item names a mesh, a texture and one instance.
// finish() is the one place that orders and groups them: opaque items by layer, mesh and
// texture into instanced batches, see-through ones far to near (neighbours with the same mesh and
// texture still share a batch). Pure CPU, so its grouping is testable without a context.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace fw::gfx {

using MeshId = std::uint32_t;     // 0: none.
using TextureId = std::uint32_t;  // 0: untextured.

// One drawn copy of a mesh, as the vertex shader reads it per instance.
struct Instance {
    float pos[3];
    float flash;   // 0..1: how far the surface is lit up white (a tile that just changed).
    float rot[4];  // Quaternion x, y, z, w.
    float scale[3];
    float gloss;  // 0..1: a wet or sprayed sheen.
    float tint[4];

    static Instance at(Vec3 p, Quat q, Vec3 s, Color tint, float gloss = 0, float flash = 0);
};

struct DrawItem {
    MeshId mesh = 0;
    TextureId texture = 0;
    bool transparent = false;
    int layer = 0;    // Opaque items go in increasing layers: ground last, so the depth test
                      // spares shading it under what stands on it.
    float depth = 0;  // Distance from the eye, for see-through order.
    Instance instance{};
};

struct Batch {
    MeshId mesh;
    TextureId texture;
    bool transparent;
    std::uint32_t first;  // Into instances().
    std::uint32_t count;
};

class DrawList {
  public:
    void clear();
    void add(const DrawItem& item) { items_.push_back(item); }
    std::size_t size() const { return items_.size(); }

    void finish();  // Orders and batches what was added.
    const std::vector<Instance>& instances() const { return instances_; }  // Batch order.
    const std::vector<Batch>& batches() const { return batches_; }

  private:
    std::vector<DrawItem> items_;
    std::vector<std::uint32_t> order_;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
};

}  // namespace fw::gfx
