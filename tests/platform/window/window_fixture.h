#pragma once
// Worlds built in code for the window's tests: a camera looking straight down on a field of
// tiles, a screen-space canvas, and the offscreen target that draws them.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/render/camera.h"
#include "platform/core/render/mesh_filter.h"
#include "platform/core/render/renderer.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/world.h"
#include "platform/image/texture.h"

namespace fw::test {

// A camera tagged "MainCamera" at `height` above the origin, looking down with +z up the
// screen: world x goes right, world z goes up.
inline Camera& topDownCamera(World& world, float height = 20, bool orthographic = true,
                             float size = 10) {
    GameObject& o = world.createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({0, height, 0});
    o.transform().setEulerAngles({90, 0, 0});
    auto& cam = o.addComponent<Camera>();
    cam.orthographic = orthographic;
    cam.orthographicSize = size;
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    return cam;
}

// An object with a built-in mesh and a material colour.
inline GameObject& meshObject(World& world, const std::string& name, const std::string& mesh,
                              Vec3 position, Color color, Vec3 scale = {1, 1, 1},
                              GameObject* parent = nullptr) {
    GameObject& o = world.createObject(name, parent);
    o.transform().setPosition(position);
    o.transform().setLocalScale(scale);
    o.addComponent<MeshFilter>().mesh = mesh;
    Material m;
    m.color = color;
    o.addComponent<MeshRenderer>().setMaterial(m);
    return o;
}

// A screen-space overlay canvas without a scaler (one pixel per unit).
inline GameObject& overlayCanvas(World& world, const std::string& name = "Canvas",
                                 int sortingOrder = 0) {
    GameObject& o = world.createObject(name);
    o.setLayer(5);
    o.addComponent<Canvas>().sortingOrder = sortingOrder;
    o.addComponent<RectTransform>();
    return o;
}

// A UI element under `parent` anchored at its corner fractions, with a pixel offset inset.
inline GameObject& uiElement(World& world, const std::string& name, GameObject& parent,
                             Vec2 anchorMin, Vec2 anchorMax) {
    GameObject& o = world.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.sizeDelta = {0, 0};
    return o;
}

// The colour at (x, y), counted from the top-left as the picture is stored.
inline Color pixel(const Texture& t, int x, int y) {
    return t.getPixel(x, y);
}

inline float colorDistance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// The same hue whatever the lighting: both colours scaled to a channel sum of one.
inline float hueDistance(Color a, Color b) {
    float sa = a.r + a.g + a.b, sb = b.r + b.g + b.b;
    if (sa <= 0 || sb <= 0) return sa == sb ? 0 : 3;
    return std::fabs(a.r / sa - b.r / sb) + std::fabs(a.g / sa - b.g / sb) +
           std::fabs(a.b / sa - b.b / sb);
}

}  // namespace fw::test
