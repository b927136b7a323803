/*
 * Paints the 3D world with flat 2D polygons. drawWorld takes one camera, clears the picture,
 * gathers the renderers that pass the layer, mesh and alpha tests into a list of items, sorts it
 * and gives each item to WorldPainter, which projects the shape's corners and fills them. The
 * polygons carry no depth, so the painting order alone decides what hides what. Nothing is kept
 * between calls: the items, the view and the light direction are worked out afresh each time.
 */
#include "platform/window/world_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/render/camera.h"
#include "platform/core/render/light.h"
#include "platform/core/render/mesh_filter.h"
#include "platform/core/render/renderer.h"
#include "platform/core/world.h"
#include "platform/window/view_projection.h"

namespace fw::window {

namespace {

enum class Shape { Box, Tall, Plane, Quad, Ball };

// Matches the whole name with exact case. Whatever is not listed, an empty name included, falls
// through to the box.
Shape shapeOf(std::string_view mesh) {
    if (mesh == "Plane") return Shape::Plane;
    if (mesh == "Quad") return Shape::Quad;
    if (mesh == "Sphere") return Shape::Ball;
    if (mesh == "Cylinder" || mesh == "Capsule") return Shape::Tall;
    return Shape::Box;
}

// One entry of the paint list. The renderer pointer is borrowed from the world, so an item must
// not outlive the drawWorld call that made it.
struct Item {
    const Renderer* renderer;
    Shape shape;
    Color color;
    float depth;
    bool ground;
};

// Alpha is passed through as it is, so light changes brightness but not transparency.
Color shade(Color c, float light) {
    return {c.r * light, c.g * light, c.b * light, c.a};
}

// Holds references to the painter and the view, so both must outlive it. toLight has to be a unit
// vector, because lightOn uses the dot product directly as a cosine.
class WorldPainter {
  public:
    WorldPainter(Painter& painter, const ViewProjection& view, Vec3 toLight)
        : painter_(painter), view_(view), toLight_(toLight) {}

    // Returns true once the shape has gone to the painter. False means that a needed point did not
    // project or that the outline lies outside the picture; drawWorld counts only the true
    // results.
    bool draw(const Item& item) {
        const Transform& t = item.renderer->transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        Vec3 s = t.lossyScale();
        switch (item.shape) {
            case Shape::Plane:
                // The three vectors are the local directions of the two edges and of the front
                // side. A plane lies in x/z and faces +y; the quad below stands in x/y and faces
                // -z.
                return flat(p, q, s, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, item.color);
            case Shape::Quad:
                return flat(p, q, s, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, item.color);
            case Shape::Ball:
                // A ball stays round under uneven scale by taking the largest axis: scale (1, -3,
                // 2) gives a radius of 1.5.
                return ball(p, std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * 0.5f,
                            item.color);
            case Shape::Tall:
                // These meshes are 2 units high at scale 1, so y is doubled: a y scale of 1.5
                // gives a box 3 units high.
                return box(p, q, {s.x, s.y * 2, s.z}, item.color);
            case Shape::Box:
                return box(p, q, s, item.color);
        }
        return false;
    }

  private:
    // A face keeps 0.55 of its colour when turned away from the light and reaches 1 when it faces
    // it. At 60 degrees the cosine is 0.5, which gives 0.775.
    float lightOn(Vec3 normal) const {
        return 0.55f + 0.45f * std::max(0.0f, dot(normal, toLight_));
    }
    // Compares the bounding rectangle of the points with the picture, and touching an edge counts
    // as inside. The first point is read before the loop, so n must be at least 1.
    bool onScreen(const SDL_FPoint* pts, std::size_t n) const {
        float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
        for (std::size_t i = 1; i < n; ++i) {
            minX = std::min(minX, pts[i].x);
            maxX = std::max(maxX, pts[i].x);
            minY = std::min(minY, pts[i].y);
            maxY = std::max(maxY, pts[i].y);
        }
        return maxX >= 0 && maxY >= 0 && minX <= float(painter_.width()) &&
               minY <= float(painter_.height());
    }
    // In an orthographic view the sight lines are parallel, so the view direction alone decides.
    // In perspective it depends on where the face is, hence the point `at`.
    bool facing(Vec3 normal, Vec3 at) const {
        return view_.orthographic() ? dot(normal, view_.forward()) < 0
                                    : dot(normal, view_.eye() - at) > 0;
    }

    bool flat(Vec3 p, Quat q, Vec3 s, Vec3 u, Vec3 v, Vec3 n, Color c) {
        Vec3 du = q * (scale(u, s) * 0.5f), dv = q * (scale(v, s) * 0.5f);
        // The corners run round the edge; swapping the last two would make the outline cross
        // itself.
        const std::array<Vec3, 4> corners{p - du - dv, p + du - dv, p + du + dv, p - du + dv};
        SDL_FPoint pts[4];
        for (int i = 0; i < 4; ++i) {
            auto pr = view_.project(corners[i]);
            if (!pr) return false;
            pts[i] = {pr->x, pr->y};
        }
        if (!onScreen(pts, 4)) return false;
        Vec3 normal = (q * n).normalized();
        // Flat shapes are visible from both sides, so the normal is turned towards the viewer and
        // the light is worked out for the side that is seen.
        if (!facing(normal, p)) normal = -normal;
        painter_.fillQuad(pts, shade(c, lightOn(normal)));
        return true;
    }

    bool box(Vec3 p, Quat q, Vec3 s, Color c) {
        Vec3 ax = q * Vec3{s.x * 0.5f, 0, 0}, ay = q * Vec3{0, s.y * 0.5f, 0},
             az = q * Vec3{0, 0, s.z * 0.5f};
        std::array<SDL_FPoint, 8> pts;
        // The bits of i choose the side on each axis: bit 0 for x, bit 1 for y, bit 2 for z.
        // Corner 5 (binary 101) is thus at +x, -y, +z. The face table below depends on this
        // numbering.
        for (int i = 0; i < 8; ++i) {
            Vec3 w = p + ax * ((i & 1) ? 1.f : -1.f) + ay * ((i & 2) ? 1.f : -1.f) +
                     az * ((i & 4) ? 1.f : -1.f);
            auto pr = view_.project(w);
            if (!pr) return false;
            pts[std::size_t(i)] = {pr->x, pr->y};
        }
        if (!onScreen(pts.data(), pts.size())) return false;
        // Faces by corner bits: each face fixes one axis bit; corners go round the face.
        struct Face {
            int corners[4];
            int axis;
            float sign;
        };
        // Neighbouring corners in a row differ by one bit, which keeps each outline from crossing
        // itself. For example 1, 3, 7, 5 all have bit 0 set and make up the +x side.
        static constexpr Face faces[6] = {{{0, 2, 6, 4}, 0, -1}, {{1, 3, 7, 5}, 0, 1},
                                          {{0, 1, 5, 4}, 1, -1}, {{2, 3, 7, 6}, 1, 1},
                                          {{0, 1, 3, 2}, 2, -1}, {{4, 5, 7, 6}, 2, 1}};
        const Vec3 axes[3] = {ax, ay, az};
        for (const Face& f : faces) {
            Vec3 out = axes[f.axis] * f.sign;
            Vec3 normal = out.normalized();
            // p + out is the centre of the face. Faces turned away are skipped; those left of a
            // convex box do not cover each other, so they need no sorting.
            if (!facing(normal, p + out)) continue;
            const SDL_FPoint quad[4] = {
                pts[std::size_t(f.corners[0])], pts[std::size_t(f.corners[1])],
                pts[std::size_t(f.corners[2])], pts[std::size_t(f.corners[3])]};
            painter_.fillQuad(quad, shade(c, lightOn(normal)));
        }
        return true;
    }

    // Draws a flat disc of 16 sides. Its pixel radius comes from the scale at the centre's depth,
    // so the ball shrinks with distance but is not distorted near the picture's edge.
    bool ball(Vec3 p, float radius, Color c) {
        auto centre = view_.project(p);
        if (!centre) return false;
        float r = radius * view_.pixelsPerUnit(centre->depth);
        constexpr int kSides = 16;
        SDL_FPoint pts[kSides];
        for (int i = 0; i < kSides; ++i) {
            float a = 2 * std::numbers::pi_v<float> * float(i) / kSides;
            pts[i] = {centre->x + r * std::cos(a), centre->y + r * std::sin(a)};
        }
        if (!onScreen(pts, kSides)) return false;
        // Lit as if facing the light, which with a unit direction gives 0.55 + 0.45 = 1, the full
        // colour.
        painter_.fillConvex(pts, shade(c, lightOn(toLight_)));
        return true;
    }

    Painter& painter_;
    const ViewProjection& view_;
    Vec3 toLight_;
};

// The first directional light found wins. Its forward is the way the light travels, so it is
// negated to point towards the light; without such a light a fixed direction from above is used.
Vec3 lightDirection(World& world) {
    for (Component* c : world.componentsOfType(Registry::get().of<Light>())) {
        auto* light = static_cast<Light*>(c);
        if (light->type == LightType::Directional) return -light->transform().forward();
    }
    return Vec3{0.3f, 0.9f, -0.3f}.normalized();
}

// The alpha of a solid background is replaced by 1, and clear flags other than these two give
// black.
Color background(const Camera& camera) {
    switch (camera.clearFlags) {
        case CameraClearFlags::SolidColor:
            return {camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                    1};
        case CameraClearFlags::Skybox:
            return {0.52f, 0.70f, 0.88f, 1};
        default:
            return {0, 0, 0, 1};
    }
}

// Under a sky a world with anything in it stands on open ground: below the horizon (the image of
// the horizontal directions ahead) the picture shows grass, as the horizon of the real terrain
// would, so objects do not float in the sky.
void groundBelowHorizon(Painter& painter, const ViewProjection& view) {
    Vec3 f = view.forward();
    float w = float(painter.width()), h = float(painter.height());
    const Color grass{0.42f, 0.55f, 0.30f, 1};
    Vec3 ahead{f.x, 0, f.z};
    // Looking straight up or down, or with parallel sight lines, there is no horizon row to find.
    // The picture is then all grass when the view points downwards and stays sky otherwise.
    if (ahead.length() < 1e-3f || view.orthographic()) {
        if (f.y < 0) painter.fillRect({0, 0, w, h}, grass);
        return;
    }
    // A point very far away at eye height stands in for the horizon, and its screen y is the
    // horizon row. Clamping covers views without a horizon in the picture: above the top edge
    // everything is grass, below the bottom edge nothing is.
    auto far = view.project(view.eye() + ahead.normalized() * 1e5f);
    if (!far) return;
    float y = std::clamp(far->y, 0.0f, h);
    painter.fillRect({0, y, w, h - y}, grass);
}

}  // namespace

Camera* gameplayCamera(World& world) {
    if (Camera* main = Camera::main()) return main;
    auto all = world.componentsOfType(Registry::get().of<Camera>());
    return all.empty() ? nullptr : static_cast<Camera*>(all.front());
}

WorldDrawStats drawWorld(World& world, Painter& painter) {
    WorldDrawStats stats;
    Camera* camera = gameplayCamera(world);
    if (!camera) {
        painter.clear({0.08f, 0.09f, 0.1f, 1});
        return stats;
    }
    painter.clear(background(*camera));
    ViewProjection view =
        ViewProjection::of(*camera, float(painter.width()), float(painter.height()));

    std::vector<Item> items;
    for (Component* c : world.componentsOfType(Registry::get().of<Renderer>())) {
        auto* r = static_cast<Renderer*>(c);
        const GameObject& o = r->gameObject();
        // The mask has 64 bits, and shifting by a number outside 0 to 63 is undefined. A layer
        // outside that range skips the test and is drawn. Layer 5, for example, tests the bit with
        // value 32.
        if (o.layer() >= 0 && o.layer() < 64 &&
            !(camera->cullingMask & (std::int64_t{1} << o.layer())))
            continue;
        // Only the first material counts, and white stands in when there is none.
        Color color = r->materials.empty() ? Color{1, 1, 1, 1} : r->materials.front().color;
        // Sprites keep this default; the other two branches set the shape from a mesh name.
        Shape shape = Shape::Quad;
        if (auto* sprite = dynamic_cast<const SpriteRenderer*>(r)) {
            color = {color.r * sprite->color.r, color.g * sprite->color.g,
                     color.b * sprite->color.b, color.a * sprite->color.a};
        } else if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
            shape = shapeOf(skinned->mesh);
        } else {
            const MeshFilter* filter = o.getComponent<MeshFilter>();
            // Without a mesh name there is nothing to draw, so the renderer is left out before it
            // is counted.
            if (!filter || filter->mesh.empty()) continue;
            shape = shapeOf(filter->mesh);
        }
        if (color.a <= 0) continue;
        ++stats.renderers;
        // Depth is taken at the object's origin, not at its nearest point, so a large object sorts
        // by its position alone.
        float depth = view.toView(o.transform().position()).z;
        items.push_back({r, shape, color, depth, shape == Shape::Plane});
    }
    // Ground comes before everything, even if its sortingOrder is higher; then the lower
    // sortingOrder, then the farther item. The stable sort keeps the world's order for full ties,
    // so equal items do not swap places while that order stays the same.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.ground != b.ground) return a.ground;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.depth > b.depth;
    });
    // Has to come after the clear and before the items, since it paints over whatever is already
    // below the horizon.
    if (camera->clearFlags == CameraClearFlags::Skybox && !items.empty())
        groundBelowHorizon(painter, view);
    WorldPainter wp(painter, view, lightDirection(world));
    for (const Item& item : items)
        if (wp.draw(item)) ++stats.drawn;
    painter.flush();
    return stats;
}

}  // namespace fw::window
