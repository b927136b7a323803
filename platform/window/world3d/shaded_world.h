#pragma once
// The world drawn in 3D on the GL context: every visible renderer as the model its mesh name
// picks (models.h), lit by the level's sun and ambient light with shadows, fog and sky; crop
// tiles with their state's texture, flashing when a tile changes and popping new crops up;
// wheels, reels and beacons moving with what the objects do; effects as particles. It keeps a
// little memory per object (by its slot id, dropped when the object is gone), which is how it
// sees motion and change without reading game components.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/frame_renderer.h"
#include "platform/window/world3d/models.h"
#include "platform/window/world3d/particles.h"

namespace fw {
class World;
}

namespace fw::window::world3d {

struct WorldLabel {
    float x = 0, y = 0;  // Target pixels, origin top-left: the label's bottom middle.
    std::string text;
    float scale = 1;  // Smaller further away.
};

struct ShadedStats {
    gfx::RenderStats gpu;
    std::size_t renderers = 0;  // Renderers considered.
    std::size_t drawn = 0;      // Draw items made from them.
};

class ShadedWorld {
  public:
    // Needs the shared GL context; null with `why` when there is none.
    static std::unique_ptr<ShadedWorld> create(std::string& why);

    // Draws the world's state at `width` x `height`; read() gives the picture. The same as
    // build() then submit().
    ShadedStats draw(World& world, int width, int height);
    // Gathers the frame: renderers to the draw list, effects, labels (CPU only).
    void build(World& world, int width, int height);
    // Hands the gathered frame to GL, drawn at `resolution` of the size (scaled up).
    ShadedStats submit(float resolution = 1);
    bool read(std::uint8_t* dst, int pitch) { return renderer_->read(dst, pitch); }
    void flush();  // Starts the rasteriser on what was submitted, without waiting.

    const std::vector<WorldLabel>& labels() const { return labels_; }
    const ParticlePool& particles() const { return particles_; }
    const gfx::Mat4& viewProjection() const { return renderer_->viewProjection(); }

  private:
    ShadedWorld() = default;
    struct Model {
        const ModelDef* def = nullptr;
        std::vector<gfx::MeshId> meshes;  // One per part.
    };
    struct Texture {
        gfx::TextureId id = 0;
        bool tinted = false;
    };
    struct Memory {
        Vec3 position;
        float yaw = 0;
        float travel = 0;  // Metres driven along the heading, signed.
        float steer = 0;   // Degrees.
        float reel = 0;    // Radians.
        float speed = 0;
        std::string material;
        double changedAt = -1e9;
        double bornAt = 0;
        std::uint64_t seen = 0;
        float emitDebt = 0;
        float exhaustDebt = 0;
    };

    void load();
    const Model& modelFor(const std::string& mesh) const;
    // `carried`: the machine's speed along its heading, which exhaust puffs start with.
    void emit(Emitter kind, Vec3 at, Quat heading, Color color, float dt, float& debt,
              float carried = 0);

    std::unique_ptr<gfx::FrameRenderer> renderer_;
    std::vector<ModelDef> defs_;
    std::unordered_map<std::string, Model> models_;
    std::unordered_map<std::string, Texture> textures_;
    std::unordered_map<std::uint64_t, Memory> memory_;
    std::uint64_t frame_ = 0;
    double firstTime_ = -1;
    double lastTime_ = 0;
    gfx::DrawList list_;
    std::vector<gfx::Particle> sprites_;
    ParticlePool particles_;
    std::vector<WorldLabel> labels_;
    gfx::ViewSetup view_;
    gfx::LightSetup light_;
    ShadedStats stats_;
    int width_ = 0, height_ = 0;
};

}  // namespace fw::window::world3d
