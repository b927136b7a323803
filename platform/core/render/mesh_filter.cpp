/*
 * Registers the mesh name as MeshFilter's field and tells the built-in shape names from others by
 * exact, case-sensitive comparison, so "cube" and an empty name are not built in.
 */
#include "platform/core/render/mesh_filter.h"

#include <array>

#include "platform/core/register.h"

namespace fw {

FW_REGISTER(MeshFilter, "MeshFilter") {
    r.field("mesh", &MeshFilter::mesh);
}

bool MeshFilter::isBuiltIn(std::string_view mesh) {
    static constexpr std::array<std::string_view, 6> builtIn{"Cube",   "Quad",     "Plane",
                                                             "Sphere", "Cylinder", "Capsule"};
    for (auto b : builtIn)
        if (b == mesh) return true;
    return false;
}

}  // namespace fw
