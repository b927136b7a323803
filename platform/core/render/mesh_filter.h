#pragma once
// The mesh an object's renderer draws, by name: the built-in shapes "Cube", "Quad", "Plane",
// "Sphere", "Cylinder", "Capsule", or a mesh asset name.

#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace fw {

class MeshFilter : public Component {
  public:
    std::string mesh;  // Empty: no mesh.

    static bool isBuiltIn(std::string_view mesh);
};

}  // namespace fw
