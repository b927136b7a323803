/*
 * Turns the world into a frame in two steps: build() reads the camera, lights and renderers into
 * member lists, and submit() passes those lists to the renderer. Within build(), a first pass over
 * the renderers filters them and notes which objects have working or lowering parts beneath them;
 * a second pass updates each object's memory, emits particles and adds one draw item per model
 * part. Particles are advanced and collected last, after the pass that emits them. Models and
 * textures are loaded once, when the object is created, and looked up by name from then on.
 */
#include "platform/window/world3d/shaded_world.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <GLES3/gl3.h>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/render/camera.h"
#include "platform/core/render/light.h"
#include "platform/core/render/mesh_filter.h"
#include "platform/core/render/render_settings.h"
#include "platform/core/render/renderer.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/gfx/gl_context.h"
#include "platform/window/view_projection.h"
#include "platform/window/world3d/textures.h"
#include "platform/window/world_view.h"

namespace fw::window::world3d {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kFlashSeconds = 0.45;
constexpr double kPopSeconds = 0.35;

// Index in the high half, generation in the low: two ids that share an index but differ in
// generation get separate memory entries.
std::uint64_t keyOf(SlotId id) {
    return (std::uint64_t(id.index) << 32) | id.generation;
}

// Yaw in radians about the y axis: 0 when facing +z, pi/2 when facing +x.
float headingOf(Quat q) {
    Vec3 f = q * Vec3{0, 0, 1};
    return std::atan2(f.x, f.z);
}

// Brings a difference of two headings to the short way round: from 3.1 to -3.1 the raw difference
// is -6.2, which becomes about 0.08 instead of almost a full turn backwards.
float wrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

// Overshoots a little before settling at 1: a crop springing up.
float popScale(float t) {
    // Clamped, so it starts at exactly 0 and ends at exactly 1. The peak is about 1.1, near t =
    // 0.58.
    t = clamp01(t);
    float s = 1.70158f;
    float u = t - 1;
    return 1 + u * u * ((s + 1) * u + s);
}

}  // namespace

// The order matters: the renderer is made once the shared context is there, and load() comes last
// because it uploads meshes and textures through the renderer.
std::unique_ptr<ShadedWorld> ShadedWorld::create(std::string& why) {
    if (!gfx::GlContext::shared(&why)) return nullptr;
    std::unique_ptr<ShadedWorld> w(new ShadedWorld());
    w->renderer_ = gfx::FrameRenderer::create(why);
    if (!w->renderer_) return nullptr;
    w->load();
    return w;
}

void ShadedWorld::load() {
    // Each Model keeps a pointer into this vector, so it must be filled before the loop and not
    // resized or reassigned afterwards.
    defs_ = makeModels();
    std::unordered_map<std::string, gfx::MeshId> shared;
    for (const ModelDef& d : defs_) {
        Model m{&d, {}};
        for (const ModelPart& p : d.parts) {
            // Parts with the same key share one upload. The first model to bring a key also
            // decides the mesh's shadow flag, so models that share a key should agree on it.
            auto it = shared.find(p.meshKey);
            if (it == shared.end())
                it = shared.emplace(p.meshKey, renderer_->addMesh(p.mesh, d.castsShadow)).first;
            // Pushed for every part, shared or not, so meshes[i] belongs to parts[i]; the draw
            // loop in build() relies on that.
            m.meshes.push_back(it->second);
        }
        models_[d.name] = std::move(m);
    }
    for (const ProceduralTexture& t : makeTextures())
        textures_[t.name] = {renderer_->addTexture(t.size, t.size, t.rgba, t.worldRepeat),
                             t.tinted};
}

// The model list must contain "Cube": at() throws if the fallback itself is absent.
const ShadedWorld::Model& ShadedWorld::modelFor(const std::string& mesh) const {
    auto it = models_.find(mesh);
    if (it != models_.end()) return it->second;
    return models_.at("Cube");  // Mesh assets we do not have: a box, as before.
}

// `debt` is the fraction of a particle still owed. It belongs to the caller, one per object and
// kind of effect, and must persist between frames.
void ShadedWorld::emit(Emitter kind, Vec3 at, Quat heading, Color color, float dt, float& debt,
                       float carried) {
    Vec3 f = heading * Vec3{0, 0, 1}, r = heading * Vec3{1, 0, 0};
    float rate = 0;
    switch (kind) {
        case Emitter::Dust:
            rate = 70;
            break;
        case Emitter::Droplets:
            rate = 140;
            break;
        case Emitter::Chaff:
            rate = 90;
            break;
        case Emitter::Exhaust:
            rate = 7;
            break;
        case Emitter::None:
            return;
    }
    // Carrying the remainder keeps the rate independent of the frame rate. Dust at dt = 1/60 adds
    // 70 / 60 = 1.17: one particle now, 0.17 kept for the next frame.
    debt += rate * dt;
    auto rnd = [&] { return particles_.random(); };
    while (debt >= 1) {
        debt -= 1;
        ParticleSpec s;
        switch (kind) {
            case Emitter::Dust:
                // Thrown up behind the working part, drifting back and rising as it spreads.
                s.position = at + r * ((rnd() - 0.5f) * 3.8f) - f * (0.4f + rnd() * 0.6f) +
                             Vec3{0, 0.15f, 0};
                s.velocity = r * ((rnd() - 0.5f) * 0.8f) - f * (0.6f + rnd() * 0.8f) +
                             Vec3{0, 0.5f + rnd() * 0.7f, 0};
                s.life = 1.4f + rnd() * 0.6f;
                s.startSize = 0.7f;
                s.endSize = 2.6f;
                s.color = {std::min(1.0f, color.r * 1.15f), std::min(1.0f, color.g * 1.15f),
                           std::min(1.0f, color.b * 1.15f), 0.75f};
                break;
            case Emitter::Droplets:
                s.position = at + r * ((rnd() - 0.5f) * 4.6f) - f * 0.9f + Vec3{0, 0.8f, 0};
                s.velocity = r * ((rnd() - 0.5f) * 0.4f) - f * 0.3f + Vec3{0, -0.6f, 0};
                // Over its 0.6 s a drop falls 0.6 * 0.6 + 0.5 * 6 * 0.36 = 1.44, more than the 0.8
                // it starts above `at`, so spray from near the ground lands before it expires.
                s.gravity = 6;
                s.life = 0.6f;
                s.startSize = 0.26f;
                s.endSize = 0.16f;
                s.color = {color.r, color.g, color.b, 0.85f};
                break;
            case Emitter::Chaff:
                // Cut bits over the header, and most of it blown out of the straw chute at
                // the machine's back (5.8 m behind the header), where the player sees it.
                if (rnd() < 0.35f) {
                    s.position = at + r * ((rnd() - 0.5f) * 3.8f) + Vec3{0, 0.9f + rnd() * 0.5f, 0};
                    s.velocity = r * ((rnd() - 0.5f) * 1.6f) + f * (0.3f + rnd() * 0.6f) +
                                 Vec3{0, 1.0f + rnd() * 1.2f, 0};
                } else {
                    s.position = at - f * 5.8f + r * ((rnd() - 0.5f) * 0.6f) + Vec3{0, 2.0f, 0};
                    s.velocity = r * ((rnd() - 0.5f) * 2.0f) - f * (2.0f + rnd() * 1.5f) +
                                 Vec3{0, 0.6f + rnd() * 0.8f, 0};
                }
                s.gravity = 1.5f;
                s.life = 1.0f + rnd() * 0.4f;
                s.startSize = 0.18f;
                s.endSize = 0.4f;
                s.color = {color.r, color.g, color.b, 0.9f};
                break;
            case Emitter::Exhaust:
                // Thin, pale and brief, rising fast and carried along with the machine: puffs
                // left behind in the air would stand between the follow camera and the vehicle.
                s.position = at;
                // At 85% of the machine's speed a puff falls behind slowly: at 6 m/s it loses 0.9
                // m/s, about 0.6 m over its longest life of 0.65 s.
                s.velocity = r * ((rnd() - 0.5f) * 0.2f) + f * (carried * 0.85f) +
                             Vec3{0, 2.2f + rnd() * 0.6f, 0};
                s.life = 0.5f + rnd() * 0.15f;
                s.startSize = 0.12f;
                s.endSize = 0.45f;
                s.color = {0.8f, 0.8f, 0.82f, 0.3f};
                break;
            case Emitter::None:
                break;
        }
        // The result is ignored on purpose of the debt: it is already paid, so particles dropped
        // by a full pool are not made up in a later burst.
        particles_.emit(s);
    }
}

ShadedStats ShadedWorld::draw(World& world, int width, int height) {
    build(world, width, height);
    return submit();
}

void ShadedWorld::flush() {
    glFlush();
}

// Works from what the last build() left in the members, so build() has to run first.
ShadedStats ShadedWorld::submit(float resolution) {
    stats_.gpu = renderer_->render(width_, height_, view_, light_, list_, sprites_, resolution);
    return stats_;
}

void ShadedWorld::build(World& world, int width, int height) {
    stats_ = {};
    ShadedStats& stats = stats_;
    width_ = width;
    height_ = height;
    view_ = {};
    light_ = {};
    gfx::ViewSetup& view = view_;
    gfx::LightSetup& light = light_;
    ++frame_;
    list_.clear();
    sprites_.clear();
    labels_.clear();
    const double now = world.time().time;
    // The time of the first build, kept so that crops already standing then are not taken for
    // newly grown ones.
    if (firstTime_ < 0) firstTime_ = now;
    // A clock that stands still or runs backwards gives 0, and a long gap counts as 0.1 s at most,
    // so effects cannot emit a huge batch after a stall. The first build is limited in the same
    // way, as lastTime_ starts at 0.
    const float dt = float(std::clamp(now - lastTime_, 0.0, 0.1));
    lastTime_ = now;

    Camera* camera = gameplayCamera(world);
    // With no camera the frame is just a clear colour. Returning here leaves object memory and
    // particles as they were, so they carry on when a camera is back.
    if (!camera) {
        light.sky = false;
        light.clear = {0.08f, 0.09f, 0.1f, 1};
        return;
    }
    const Transform& ct = camera->transform();
    view.eye = ct.position();
    view.rotation = ct.rotation();
    view.orthographic = camera->orthographic;
    view.fovY = camera->fieldOfView;
    view.orthoSize = camera->orthographicSize;
    // A perspective projection needs a near plane above zero. An orthographic one does not, so its
    // own value is kept here.
    view.nearZ =
        camera->orthographic ? camera->nearClipPlane : std::max(camera->nearClipPlane, 0.1f);
    view.farZ = std::max(camera->farClipPlane, view.nearZ + 1);
    // Done after farZ is derived from nearZ. The negative near plane takes in objects behind the
    // camera's position as well.
    if (camera->orthographic && view.nearZ >= 0) view.nearZ = -view.farZ;  // Everything in the box.

    for (Component* c : world.componentsOfType(Registry::get().of<Light>())) {
        auto* l = static_cast<Light*>(c);
        if (l->type != LightType::Directional) continue;
        // The vector points towards the sun, hence the minus. Only the first directional light
        // counts; the loop stops after it.
        light.toSun = -l->transform().forward();
        light.sun = {l->color.r * l->intensity, l->color.g * l->intensity,
                     l->color.b * l->intensity, 1};
        break;
    }
    light.ambientSky = RenderSettings::ambientSkyColor;
    light.ambientEquator = RenderSettings::ambientEquatorColor;
    light.ambientGround = RenderSettings::ambientGroundColor;
    if (camera->clearFlags == CameraClearFlags::Skybox) {
        Color a = light.ambientSky;
        // Both sky colours come from the ambient one: the zenith loses red and green so it turns
        // bluer, the horizon moves towards white. A red of 0.5 becomes 0.225 above and 0.725 at
        // the horizon.
        light.skyZenith = {a.r * 0.45f, a.g * 0.65f, std::min(1.0f, a.b * 1.0f), 1};
        light.skyHorizon = {lerpf(a.r, 1, 0.45f), lerpf(a.g, 1, 0.45f), lerpf(a.b, 1, 0.4f), 1};
    } else {
        light.sky = false;
        Color b = camera->clearFlags == CameraClearFlags::SolidColor ? camera->backgroundColor
                                                                     : Color{0, 0, 0, 1};
        light.clear = {b.r, b.g, b.b, 1};
        light.skyHorizon = light.clear;
    }
    // Puts the fog out of reach, since distance from an orthographic camera says nothing about how
    // far away things look.
    if (camera->orthographic) light.fogStart = light.fogEnd = 1e9f;
    Vec3 fwd = ct.forward();
    // Centres the shadows where the view ray meets the ground: from a height of 10 with fwd.y =
    // -0.5 that is 20 along the ray. The cap of 40 stops a shallow angle from throwing the focus
    // far off, and a level or upward view uses a fixed 20.
    float reach = fwd.y < -0.05f ? std::min(-view.eye.y / fwd.y, 40.0f) : 20.0f;
    light.shadowFocus = view.eye + fwd * reach;
    light.shadowFocus.y = 0;
    light.shadowRadius = 42;
    ViewProjection labelView = ViewProjection::of(*camera, float(width), float(height));

    struct Seen {
        Renderer* renderer;
        const Model* model;
        Color color;
        gfx::TextureId texture;
    };
    // Drawing waits for a second pass because a machine may be listed before the effect or working
    // part under it, and the marks below must be complete before any object is posed.
    std::vector<Seen> seen;
    std::unordered_map<std::uint64_t, bool> working;  // Root objects with a live effect.
    std::unordered_map<std::uint64_t, bool> lowered;  // Implements with a live working part.
    for (Component* c : world.componentsOfType(Registry::get().of<Renderer>())) {
        auto* r = static_cast<Renderer*>(c);
        GameObject& o = r->gameObject();
        // The range check keeps the shift valid; a layer outside 0 to 63 is not culled.
        if (o.layer() >= 0 && o.layer() < 64 &&
            !(camera->cullingMask & (std::int64_t{1} << o.layer())))
            continue;
        Color color = r->materials.empty() ? Color{1, 1, 1, 1} : r->materials.front().color;
        std::string mesh = "Quad";
        // A sprite keeps the "Quad" chosen above and multiplies its own colour into the
        // material's. A renderer that is neither sprite nor skinned needs a mesh filter with a
        // mesh name, or it is skipped.
        if (auto* sprite = dynamic_cast<const SpriteRenderer*>(r)) {
            color = {color.r * sprite->color.r, color.g * sprite->color.g,
                     color.b * sprite->color.b, color.a * sprite->color.a};
        } else if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
            mesh = skinned->mesh;
        } else {
            const MeshFilter* filter = o.getComponent<MeshFilter>();
            if (!filter || filter->mesh.empty()) continue;
            mesh = filter->mesh;
        }
        // Leaves before the marks below, so a fully transparent effect emits nothing and does not
        // set its machine working either.
        if (color.a <= 0) continue;
        ++stats.renderers;
        const Model& model = modelFor(mesh);
        gfx::TextureId texture = 0;
        std::string textureName =
            r->materials.empty() ? std::string() : r->materials.front().mainTextureName;
        // The material's texture wins over the model's default. A name that is not in the table
        // leaves texture 0 and the material's colour.
        if (textureName.empty()) textureName = model.def->texture;
        if (!textureName.empty()) {
            auto t = textures_.find(textureName);
            if (t != textures_.end()) {
                texture = t->second.id;
                // An untinted texture carries its final colours, so the material's colour is
                // replaced by white and only its alpha is kept.
                if (!t->second.tinted) color = {1, 1, 1, color.a};
            }
        }
        // A live effect marks every object above it as working (a harvester's reel turns).
        if (model.def->emits != Emitter::None)
            for (Transform* t = o.transform().parent(); t; t = t->parent())
                working[keyOf(slotOf(&t->gameObject()))] = true;
        // Such a part is never drawn itself; its presence just tells the second pass to set its
        // direct parent down on the ground.
        if (model.def->lowersParent) {
            if (Transform* parent = o.transform().parent())
                lowered[keyOf(slotOf(&parent->gameObject()))] = true;
            continue;
        }
        seen.push_back({r, &model, color, texture});
    }

    for (const Seen& s : seen) {
        GameObject& o = s.renderer->gameObject();
        const Transform& t = o.transform();
        const ModelDef& def = *s.model->def;
        Vec3 pos = t.position();
        Quat rot = t.rotation();
        Vec3 size = t.lossyScale();
        const std::string& material =
            s.renderer->materials.empty() ? std::string() : s.renderer->materials.front().name;

        // Keyed by the object's id, while the marks use slotOf(); both must give the same slot for
        // the lookups below to match.
        auto [it, isNew] = memory_.try_emplace(keyOf(o.id()));
        Memory& m = it->second;
        // Starting from the current pose and material means a new object shows no jump in travel
        // and no change flash.
        if (isNew) {
            m.position = pos;
            m.yaw = headingOf(rot);
            m.material = material;
            m.bornAt = now;
        }
        // Entries without this frame's number are erased after the loop. An object the first pass
        // filtered out is therefore forgotten too, and counts as new when it returns.
        m.seen = frame_;
        // Motion since the last frame: distance along the heading and the turn.
        Vec3 f = rot * Vec3{0, 0, 1};
        // Signed: reversing gives a negative distance, so wheels roll back, and sideways movement
        // adds nothing.
        float moved = dot(pos - m.position, f);
        float yaw = headingOf(rot);
        if (dt > 0) {
            // Smoothed to hide uneven steps: from rest to a steady 5 m/s it reads 1.5 after one
            // frame and 2.55 after two.
            m.speed = lerpf(m.speed, moved / dt, 0.3f);
            float yawRate = wrapAngle(yaw - m.yaw) / dt;
            // The steering angle that would produce this turn at this speed, with 2.4 as the
            // wheelbase: 0.5 rad/s at 3 m/s gives atan(0.4), about 22 degrees. Near standstill the
            // division would blow up, so the wheels instead ease back to straight by 2.5% a frame.
            float target = std::fabs(m.speed) > 0.3f
                               ? std::atan(2.4f * yawRate / m.speed) * 180 / kPi
                               : m.steer * 0.9f;
            m.steer = lerpf(m.steer, std::clamp(target, -35.0f, 35.0f), 0.25f);
        }
        m.travel += moved;
        m.position = pos;
        m.yaw = yaw;
        bool isWorking = working.count(keyOf(o.id())) > 0;
        // Turns at 7 rad/s while an effect is live below the object; otherwise it follows the
        // driving speed, up to 3 rad/s.
        m.reel += dt * (isWorking ? 7.0f : std::min(std::fabs(m.speed), 3.0f));
        if (m.material != material) {
            m.material = material;
            m.changedAt = now;
        }

        // An effect object only makes particles: it leaves here and adds no draw item or label.
        if (def.emits != Emitter::None) {
            // The effect's own turn is its machine's: it hangs under it.
            emit(def.emits, pos, rot, s.color, dt, m.emitDebt);
            continue;
        }
        // The outlet is scaled and rotated with the machine. Stretching dt raises the rate with
        // speed: 7 puffs a second at rest, 21 at 4 m/s and 28 from 6 m/s up.
        if (def.hasExhaust)
            emit(Emitter::Exhaust, pos + rot * fw::scale(def.exhaust, size), rot, s.color,
                 dt * (1 + std::min(std::fabs(m.speed), 6.0f) * 0.5f), m.exhaustDebt, m.speed);

        // Falls in a straight line from 1 at the change to 0 after 0.45 s.
        float flash = float(std::clamp(1 - (now - m.changedAt) / kFlashSeconds, 0.0, 1.0));
        float grow = 1;
        // Only crops that appeared after the first build pop up. They start at 0.3 of their size,
        // pass 1.07 and settle at 1, with a flash that begins at 0.6 unless a stronger one is
        // running.
        if (def.crop && m.bornAt > firstTime_) {
            double age = now - m.bornAt;
            if (age < kPopSeconds) {
                grow = 0.3f + 0.7f * popScale(float(age / kPopSeconds));
                flash = std::max(flash, float(1 - age / kPopSeconds) * 0.6f);
            }
        }
        float gloss = s.texture == 0 && def.name == "SprayedShoots" ? 1.0f : 0.0f;
        Color tint = s.color;
        Vec3 lift{};
        // Cancels the object's height, so its origin is drawn at y = 0 while the object itself
        // stays where it is.
        if (lowered.count(keyOf(o.id())) && pos.y > 0) lift.y = -pos.y;
        if (def.glow) {
            tint.a = std::max(tint.a, 0.92f);
            flash = std::max(flash, 0.2f);
            // Replaces the whole lift, including any lowering set above. The bob is 0.25 up and
            // down, roughly every 2.1 s.
            if (def.name != "Marker") lift = {0, 0.25f * std::sin(float(now) * 3.0f), 0};
        }
        bool transparent = tint.a < 0.99f;
        // Measured to the object's origin, so all its parts share one depth.
        float depth = (pos - view.eye).length();
        for (std::size_t i = 0; i < def.parts.size(); ++i) {
            const ModelPart& p = def.parts[i];
            Quat local{};
            switch (p.motion) {
                case Motion::SteerWheel:
                    // The right-hand turn applies first: the wheel rolls about its axle, then the
                    // rolling wheel is steered about the vertical. Swapped, the steering axis
                    // would roll with the wheel.
                    local = Quat::angleAxis(m.steer, {0, 1, 0}) *
                            Quat::angleAxis(m.travel / p.radius * 180 / kPi, {1, 0, 0});
                    break;
                case Motion::Wheel:
                    // Distance over radius is the angle in radians: 1 m on a 0.5 m wheel is 2 rad,
                    // about 115 degrees.
                    local = Quat::angleAxis(m.travel / p.radius * 180 / kPi, {1, 0, 0});
                    break;
                case Motion::Reel:
                    local = Quat::angleAxis(-m.reel * 180 / kPi, {1, 0, 0});
                    break;
                case Motion::Spin:
                    // Driven by the world clock, not by object memory, so all spinning parts turn
                    // in step at 90 degrees a second.
                    local = Quat::angleAxis(float(now) * 90, {0, 1, 0});
                    break;
                case Motion::None:
                    break;
            }
            Vec3 s3 = size * grow;
            // The pivot is scaled by the growth as well, so the parts of a growing crop stay
            // together and spread out from its origin.
            Vec3 at = pos + lift + rot * fw::scale(p.pivot, s3);
            gfx::DrawItem item;
            item.mesh = s.model->meshes[i];
            item.texture = s.texture;
            item.transparent = transparent;
            item.layer = def.ground ? 1 : 0;
            item.depth = depth;
            item.instance =
                gfx::Instance::at(at, rot * local, fw::scale(s3, p.scale), tint, gloss, flash);
            list_.add(item);
            ++stats.drawn;
        }
        if (!def.label.empty()) {
            Vec3 top = pos + Vec3{0, def.labelHeight, 0};
            // The margins keep a label until it has slid some way past the edge, so it does not
            // vanish while part of it may still show.
            if (auto p = labelView.project(top); p && p->depth < 70 && p->x > -50 &&
                                                 p->x < float(width) + 50 && p->y > -20 &&
                                                 p->y < float(height) + 20) {
                // Normal size at depth 18, reaching the 1.2 limit at 15 and the 0.6 limit at 30.
                float sc = std::clamp(18.0f / std::max(p->depth, 1.0f), 0.6f, 1.2f);
                labels_.push_back({p->x, p->y, def.label, sc});
            }
        }
    }
    // Forget objects that are gone.
    for (auto it = memory_.begin(); it != memory_.end();)
        it = it->second.seen == frame_ ? std::next(it) : memory_.erase(it);

    // Runs after all emitting, so a new particle has already aged and moved by one dt when it is
    // first drawn.
    particles_.update(dt);
    particles_.collect(sprites_);
}

}  // namespace fw::window::world3d
