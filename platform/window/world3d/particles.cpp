/*
 * Keeps the alive flags and the stack of free indices in step: a slot's index is on the stack
 * exactly while the slot is dead. Emitting pops an index, updating pushes it back at the end of
 * life, and collecting only reads.
 */
#include "platform/window/world3d/particles.h"

namespace fw::window::world3d {

ParticlePool::ParticlePool(std::size_t capacity) : slots_(capacity) {
    clear();
}

void ParticlePool::clear() {
    free_.clear();
    // Pushed from high to low, so slot 0 is on top and the first to be handed out.
    for (std::size_t i = slots_.size(); i-- > 0;) {
        slots_[i].alive = false;
        free_.push_back(std::uint32_t(i));
    }
}

bool ParticlePool::emit(const ParticleSpec& spec) {
    if (free_.empty()) return false;
    Slot& s = slots_[free_.back()];
    free_.pop_back();
    s.spec = spec;
    s.age = 0;
    s.alive = true;
    return true;
}

void ParticlePool::update(float dt) {
    if (dt <= 0) return;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.alive) continue;
        s.age += dt;
        // Retired before it moves, so survivors have age < life and collect() sees t below 1.
        if (s.age >= s.spec.life) {
            s.alive = false;
            free_.push_back(std::uint32_t(i));
            continue;
        }
        s.spec.velocity.y -= s.spec.gravity * dt;
        s.spec.position += s.spec.velocity * dt;
        if (s.spec.position.y < 0.02f) {
            s.spec.position.y = 0.02f;
            s.spec.velocity = {s.spec.velocity.x * 0.3f, 0, s.spec.velocity.z * 0.3f};
        }
    }
}

void ParticlePool::collect(std::vector<gfx::Particle>& out) const {
    for (const Slot& s : slots_) {
        if (!s.alive) continue;
        float t = s.age / s.spec.life;
        float size = lerpf(s.spec.startSize, s.spec.endSize, t);
        // At t = 0.83 this gives 0.17 / 0.34 = 0.5.
        float fade = t > 0.66f ? (1 - t) / 0.34f : 1.0f;
        const Vec3& p = s.spec.position;
        const Color& c = s.spec.color;
        out.push_back({{p.x, p.y, p.z}, size, {c.r, c.g, c.b, c.a * fade}});
    }
}

float ParticlePool::random() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // 24 bits fit a float exactly, so the largest result stays below 1.
    return float(seed_ >> 8) / float(1u << 24);
}

}  // namespace fw::window::world3d
