/*
 * Compares each AudioSource with the Voice remembered for it and sends the output only the
 * differences: start, stop, volume, pitch and new one-shots. The Voice then stores the source's
 * state for the next update(), which is how restarts are noticed. Voices whose source was not met
 * in this pass are stopped and erased.
 */
#include "platform/window/sound_mirror.h"

#include <cmath>

#include "platform/base/math.h"
#include "platform/core/audio/audio_listener.h"
#include "platform/core/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace fw::window {

namespace {

// Whether the source's own clip (not only its one-shots) is playing. The source tells only
// isPlaying() for both together, so with one-shots sounding the clip's clock decides.
bool clipPlays(const AudioSource& s, float lastTime, bool wasPlaying) {
    if (s.clip.empty() || s.isPaused() || !s.isPlaying()) return false;
    if (s.oneShotCount() == 0) return true;
    // A clock that moved to 0 on a clip that does not loop means the clip ended while one-shots go
    // on. A clock that did not move leaves the previous answer standing.
    if (s.time() != lastTime) return s.time() > 0 || s.loop;
    return wasPlaying && !(s.time() == 0 && lastTime > 0 && !s.loop);
}

}  // namespace

void SoundMirror::update(World& world, SoundOutput& out) {
    ++pass_;
    if (AudioListener::pause != paused_) {
        paused_ = AudioListener::pause;
        out.pauseAll(paused_);
    }
    for (Component* c : world.componentsOfType(Registry::get().of<AudioSource>())) {
        const auto& s = static_cast<const AudioSource&>(*c);
        Voice& v = voices_[s.id()];
        v.seen = pass_;
        bool plays = clipPlays(s, v.time, v.clipPlaying);
        // A clock running backwards, say from 1.2 to 0.1, is a restart, except for loops, which
        // wrap around normally.
        bool restarted =
            plays && v.clipPlaying && (s.clip != v.clip || (!s.loop && s.time() + 1e-4f < v.time));
        float volume = s.effectiveVolume();
        if ((!plays || restarted) && v.handle >= 0) {
            out.stop(v.handle);
            v.handle = -1;
        }
        // If start() returns -1, clipPlaying still becomes true below, so the clip is not tried
        // again every frame, only once it stops or restarts.
        if (plays && v.handle < 0 && (!v.clipPlaying || restarted)) {
            v.handle = out.start(s.clip, s.loop, volume, s.pitch);
            v.volume = volume;
            v.pitch = s.pitch;
        }
        // Compared with the value last sent, so a slow fade still gets through: 0.500 to 0.503 is
        // held back, 0.505 is sent.
        if (v.handle >= 0 && std::fabs(volume - v.volume) > 0.004f) {
            out.setVolume(v.handle, volume);
            v.volume = volume;
        }
        if (v.handle >= 0 && std::fabs(s.pitch - v.pitch) > 0.004f) {
            out.setPitch(v.handle, s.pitch);
            v.pitch = s.pitch;
        }
        const float shotPitch = std::fabs(s.pitch) < 1e-3f ? 1.0f : s.pitch;
        // Sounds every shot started since the last update; one the source no longer returns is
        // skipped.
        for (std::uint64_t i = v.oneShots; i < s.oneShotsStarted(); ++i)
            if (const AudioSource::StartedShot* shot = s.startedShot(i))
                out.oneShot(shot->clip, volume * clamp01(shot->volumeScale), shotPitch);
        v.oneShots = s.oneShotsStarted();
        v.clipPlaying = plays;
        v.clip = s.clip;
        v.time = s.time();
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen != pass_) {
            if (it->second.handle >= 0) out.stop(it->second.handle);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void SoundMirror::stopAll(SoundOutput& out) {
    for (auto& [id, v] : voices_)
        if (v.handle >= 0) out.stop(v.handle);
    // Forgetting the state too means a later update() starts voices afresh for clips still
    // playing.
    voices_.clear();
}

std::size_t SoundMirror::voices() const {
    // Sources without a running voice also have entries, so the map's size would count too many.
    std::size_t n = 0;
    for (const auto& [id, v] : voices_)
        if (v.handle >= 0) ++n;
    return n;
}

}  // namespace fw::window
