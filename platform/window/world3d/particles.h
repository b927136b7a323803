#pragma once
// One particle system for every effect: a fixed pool of particles reused through a free list,
// so effects never allocate while playing. Emitting into a full pool drops the new particle.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/gfx/frame_renderer.h"

namespace fw::window::world3d {

struct ParticleSpec {
    Vec3 position;
    Vec3 velocity;
    float life = 1;  // Seconds.
    float startSize = 0.3f, endSize = 0.6f;
    Color color{1, 1, 1, 1};
    float gravity = 0;  // Metres per second squared, downwards.
};

class ParticlePool {
  public:
    explicit ParticlePool(std::size_t capacity = 3000);

    bool emit(const ParticleSpec& spec);  // False when the pool is full.
    void update(float dt);                // Ages and moves; the dead go back to the pool.
    void clear();
    // The live particles as the renderer draws them (fading out over their last third).
    void collect(std::vector<gfx::Particle>& out) const;

    std::size_t live() const { return slots_.size() - free_.size(); }
    std::size_t capacity() const { return slots_.size(); }
    float random();  // Uniform in [0, 1): a small fixed-seed generator, so runs repeat.

  private:
    struct Slot {
        ParticleSpec spec;
        float age = 0;
        bool alive = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::uint32_t seed_ = 0x2545f491u;
};

}  // namespace fw::window::world3d
