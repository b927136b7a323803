#pragma once
// The models the world is drawn with, built in code from boxes, cylinders and cones. A
// MeshFilter's mesh name picks one ("Tractor", "Plough", "RipeWheat", ...; the built-in shapes
// "Cube", "Plane", "Quad", "Sphere", "Cylinder", "Capsule" too), so scenes say what an object
// is and the renderer never guesses from object names. Coordinates: metres, +z forward, y up,
// the origin on the ground under the model's middle (built-in shapes: centred, unit sized).

#include <string>
#include <vector>

#include "platform/gfx/mesh_data.h"

namespace fw::window::world3d {

enum class Motion {
    None,
    Wheel,       // Turns about its x axis with the distance driven.
    SteerWheel,  // The same, and turns about y with the steering.
    Reel,        // Turns about x while the machine works (faster) or drives.
    Spin,        // Turns slowly about y (beacons).
};

enum class Emitter { None, Dust, Droplets, Chaff, Exhaust };

struct ModelPart {
    std::string meshKey;  // Parts with the same key share one uploaded mesh.
    gfx::MeshData mesh;   // Around `pivot`'s origin.
    Vec3 pivot{};
    Motion motion = Motion::None;
    float radius = 0.5f;  // Wheels: metres, for the turn per metre driven.
    Vec3 scale{1, 1, 1};  // Times the object's scale: one unit mesh drawn at several sizes.
};

struct ModelDef {
    std::string name;  // The mesh name that selects it.
    std::vector<ModelPart> parts;
    std::string label;         // Drawn over it in the world (implements), or empty.
    std::string texture;       // Its own texture when the material names none.
    float labelHeight = 2.5f;  // Metres above the origin.
    bool castsShadow = true;
    bool crop = false;              // Pops up when it appears on a tile.
    bool ground = false;            // Lies flat under everything else (drawn last).
    bool glow = false;              // Guidance: lit up and bobbing.
    Emitter emits = Emitter::None;  // An effect: drawn as particles while active, no mesh.
    // A working part: no mesh; while it is live its parent (an implement) is drawn lowered,
    // resting on the ground.
    bool lowersParent = false;
    Vec3 exhaust{};  // Emitter::Exhaust puffs come out here (vehicles).
    bool hasExhaust = false;
};

std::vector<ModelDef> makeModels();

}  // namespace fw::window::world3d
