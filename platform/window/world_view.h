#pragma once
// The world as the gameplay camera sees it: every visible renderer drawn as its mesh's shape in
// its material colour, lit by the scene's directional light, far to near. Ground planes go
// first (they lie under everything standing on them), then solids and upright quads.
//
// Built-in meshes as drawn: "Cube" and unknown mesh assets a 1-unit box, "Plane" a 1 x 1
// square in x/z, "Quad" a 1 x 1 square in x/y, "Sphere" a ball of diameter 1, "Cylinder" and
// "Capsule" a 1 x 2 x 1 box; all scaled by the object's transform.

#include <cstddef>

#include "platform/window/painter.h"

namespace fw {
class World;
class Camera;
}  // namespace fw

namespace fw::window {

struct WorldDrawStats {
    std::size_t renderers = 0;  // Visible renderers considered.
    std::size_t drawn = 0;      // Of those, drawn (inside the view).
};

// The camera the window draws from: Camera::main(), else the first live camera, else null.
Camera* gameplayCamera(World& world);

// Clears to the camera's background (a sky camera over a world with renderers: sky above the
// horizon, open ground below)
// and draws the world; only the clear without a camera.
WorldDrawStats drawWorld(World& world, Painter& painter);

}  // namespace fw::window
