/*
 * Draws a square map around the driven vehicle, turned to its heading, into a fresh texture and
 * hands it to a RawImage. onUpdate limits the rate and calls Redraw, which converts world points
 * with toMap and paints through Canvas. Drawing order is layering: field tiles, implements,
 * targets, then the player's marker on top. Without a driven vehicle only the background and frame
 * are drawn.
 */
#include "presentation/views/minimap.h"

#include <algorithm>
#include <cmath>

#include "gameplay/fields/field_manager.h"
#include "gameplay/guidance/directional_arrow.h"
#include "gameplay/machinery/farming_machinery_part.h"
#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/vehicle/vehicle_controller.h"

FW_REGISTER(Minimap, "Minimap") {
    r.field("image", &Minimap::image);
    r.field("size", &Minimap::size);
    r.field("range", &Minimap::range);
    r.field("refreshRate", &Minimap::refreshRate);
    r.field("markers", &Minimap::markers);
    r.field("implementColour", &Minimap::implementColour);
    r.field("background", &Minimap::background);
    r.field("fieldColour", &Minimap::fieldColour);
    r.field("targetColour", &Minimap::targetColour);
    r.field("playerColour", &Minimap::playerColour);
    r.op("Redraw", &Minimap::Redraw);
}

namespace {

template <class T>
std::vector<T*> live(fw::World& w) {
    std::vector<T*> out;
    for (fw::Component* c : w.componentsOfType(fw::Registry::get().of<T>()))
        out.push_back(static_cast<T*>(c));
    return out;
}

// Paints into a texture it only refers to, so it must not outlive it. The shapes go through blend,
// which clips, so they may run past the edges.
class Canvas {
  public:
    explicit Canvas(fw::Texture& t) : t_(t) {}
    void blend(int x, int y, fw::Color c) {
        if (x < 0 || y < 0 || x >= t_.width() || y >= t_.height()) return;
        fw::Color under = t_.getPixel(x, y);
        // The colour is mixed by opacity: white at 0.6 over black gives 0.6 grey. Alpha takes the
        // larger of the two, so painting never makes a pixel more transparent.
        float a = fw::clamp01(c.a);
        t_.setPixel(x, y,
                    {c.r * a + under.r * (1 - a), c.g * a + under.g * (1 - a),
                     c.b * a + under.b * (1 - a), std::max(under.a, a)});
    }
    void disc(fw::Vec2 p, float r, fw::Color c) {
        // The extra pixel on each side covers the truncation by int; the distance from the pixel's
        // centre decides.
        for (int y = int(p.y - r - 1); y <= int(p.y + r + 1); ++y)
            for (int x = int(p.x - r - 1); x <= int(p.x + r + 1); ++x)
                if (std::hypot(float(x) + 0.5f - p.x, float(y) + 0.5f - p.y) <= r) blend(x, y, c);
    }
    void square(fw::Vec2 p, float half, fw::Color c) {
        // Rounds outwards to whole pixels: centre 10.2 and half 1 cover 9, 10 and 11.
        for (int y = int(std::floor(p.y - half)); y < int(std::ceil(p.y + half)); ++y)
            for (int x = int(std::floor(p.x - half)); x < int(std::ceil(p.x + half)); ++x)
                blend(x, y, c);
    }
    // A filled triangle by its three corners.
    void triangle(fw::Vec2 a, fw::Vec2 b, fw::Vec2 c, fw::Color col) {
        // The sign tells on which side of the line from p to q the point s lies.
        auto edge = [](fw::Vec2 p, fw::Vec2 q, fw::Vec2 s) {
            return (q.x - p.x) * (s.y - p.y) - (q.y - p.y) * (s.x - p.x);
        };
        int x0 = int(std::floor(std::min({a.x, b.x, c.x}))),
            x1 = int(std::ceil(std::max({a.x, b.x, c.x})));
        int y0 = int(std::floor(std::min({a.y, b.y, c.y}))),
            y1 = int(std::ceil(std::max({a.y, b.y, c.y})));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                fw::Vec2 s{float(x) + 0.5f, float(y) + 0.5f};
                float e0 = edge(a, b, s), e1 = edge(b, c, s), e2 = edge(c, a, s);
                // Inside means the same side of all three edges; accepting both signs lets the
                // corners come in either winding.
                if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                    blend(x, y, col);
            }
    }

  private:
    fw::Texture& t_;
};

}  // namespace

void Minimap::onStart() {
    if (!image) image = getComponent<fw::RawImage>();
    Redraw();
}

void Minimap::onUpdate() {
    const double now = world().time().unscaledTime;
    if (now < nextRedraw_) return;
    // The floor of 0.5 keeps the interval at 2 s or less and avoids dividing by zero; a rate of 10
    // gives 0.1 s.
    nextRedraw_ = now + 1.0 / std::max(0.5f, refreshRate);
    Redraw();
}

std::optional<Minimap::View> Minimap::view() const {
    std::vector<fw::VehicleController*> cars = live<fw::VehicleController>(world());
    auto driven = std::find_if(cars.begin(), cars.end(),
                               [](const fw::VehicleController* c) { return c->canControl; });
    if (driven == cars.end()) return std::nullopt;
    const fw::Vec3 f = (*driven)->forward();
    // Yaw is 0 facing +z and grows towards +x.
    return View{(*driven)->position(), std::atan2(f.x, f.z)};
}

std::optional<fw::Vec2> Minimap::toMap(fw::Vec3 p) const {
    std::optional<View> v = view();
    if (!v) return std::nullopt;
    const float dx = p.x - v->centre.x, dz = p.z - v->centre.z;
    // Splits the horizontal offset into parts along and across the heading. Facing +x with size
    // 200 and range 100, a point 10 units further along x has ahead 10 and right 0 and lands at
    // (100, 90): one pixel per unit, with ahead towards smaller y.
    const float ahead = dx * std::sin(v->yaw) + dz * std::cos(v->yaw);
    const float right = dx * std::cos(v->yaw) - dz * std::sin(v->yaw);
    const float scale = float(size) / 2 / std::max(1.0f, range);
    return fw::Vec2{float(size) / 2 + right * scale, float(size) / 2 - ahead * scale};
}

std::vector<fw::Vec3> Minimap::targets() const {
    std::vector<fw::Vec3> out;
    auto add = [&out](const fw::GameObject* o) {
        if (!o || !o->activeInHierarchy()) return;
        const fw::Vec3 p = o->transform().position();
        // An arrow, a part and a marker can name the same spot; a point within 0.5 of a kept one
        // is dropped, so the spot is drawn once.
        bool known = std::any_of(out.begin(), out.end(),
                                 [&p](fw::Vec3 q) { return (q - p).length() < 0.5f; });
        if (!known) out.push_back(p);
    };
    for (DirectionalArrow* a : live<DirectionalArrow>(world()))
        if (a->gameObject().activeInHierarchy()) add(a->target.get());
    for (FarmingMachineryPart* part : live<FarmingMachineryPart>(world())) {
        const fw::GameObject* highlight = part->_particle.get();
        if (highlight && highlight->activeInHierarchy()) add(&part->gameObject());
    }
    for (const fw::ObjectRef& m : markers) add(m.get());
    return out;
}

void Minimap::Redraw() {
    fw::RawImage* raw = image.get();
    if (!raw || size <= 0) return;
    auto tex = std::make_shared<fw::Texture>(size, size);
    tex->fill(fw::toRgba8(background));
    Canvas c(*tex);
    const float s = float(size);
    // A frame, so the map reads as one panel over any ground.
    for (int i = 0; i < size; ++i)
        for (int y : {0, size - 1}) {
            c.blend(i, y, {1, 1, 1, 0.6f});
            c.blend(y, i, {1, 1, 1, 0.6f});
        }
    if (view()) {
        const float tileHalf = std::max(1.0f, s / 2 / std::max(1.0f, range));  // A 2 m tile.
        for (Field_Manager* f : live<Field_Manager>(world())) {
            const fw::Transform& ft = f->transform();
            for (std::size_t i = 0; i < ft.childCount(); ++i) {
                const fw::Transform& tile = ft.child(i);
                if (!tile.gameObject().activeInHierarchy()) continue;
                if (auto p = toMap(tile.position())) c.square(*p, tileHalf, fieldColour);
            }
        }
        for (FarmingMachineryPart* part : live<FarmingMachineryPart>(world()))
            if (auto p = toMap(part->transform().position())) c.square(*p, 2.5f, implementColour);
        for (fw::Vec3 t : targets()) {
            auto p = toMap(t);
            if (!p) continue;
            // Beyond the edge: on the edge, in its direction.
            fw::Vec2 d{p->x - s / 2, p->y - s / 2};
            // The inset of 6 equals the dark disc's radius, so the marker stays whole. At size 200
            // edge is 94: an offset of (188, 47) is halved to (94, 23.5), which keeps its
            // direction.
            const float edge = s / 2 - 6, far = std::max(std::fabs(d.x), std::fabs(d.y));
            if (far > edge) *p = {s / 2 + d.x * edge / far, s / 2 + d.y * edge / far};
            c.disc(*p, 6, {0, 0, 0, 0.8f});
            c.disc(*p, 4.5f, targetColour);
        }
        const fw::Vec2 m{s / 2, s / 2};
        // The tip points to smaller y, where toMap puts what lies ahead. The larger dark triangle
        // forms an outline.
        c.triangle({m.x, m.y - 8}, {m.x - 6, m.y + 6}, {m.x + 6, m.y + 6}, {0, 0, 0, 0.8f});
        c.triangle({m.x, m.y - 6}, {m.x - 4.5f, m.y + 4.5f}, {m.x + 4.5f, m.y + 4.5f},
                   playerColour);
    }
    // Assigned last, so the image receives a finished picture.
    raw->texture = std::move(tex);
}
