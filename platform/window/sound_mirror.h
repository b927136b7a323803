#pragma once
// Sound follows the engine's audio state: each live AudioSource whose clip plays has a voice at
// the source's effective volume (its volume x the listener's, 0 when muted: the sound switch
// mutes through the listener), started again when the clip restarts and stopped when it stops,
// pauses or the source goes; a voice follows its source's pitch; each new one-shot sounds once,
// as its own clip at the source's volume times its scale; the listener's pause holds every
// voice. A one-shot asked for while its source's pitch is 0 sounds at pitch 1: the game sets
// pitch 0 only when its clock stops (time scale 0), which is when panels are up whose buttons
// must still be heard. The mirror only decides; a SoundOutput makes the noise (SDL_mixer in the
// window).

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/handle.h"

namespace fw {
class World;
}

namespace fw::window {

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    // Starts a voice for `clip`; returns its handle, or -1 when it could not start.
    virtual int start(const std::string& clip, bool loop, float volume, float pitch) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual void setPitch(int voice, float pitch) = 0;
    virtual void oneShot(const std::string& clip, float volume, float pitch) = 0;
    virtual void pauseAll(bool paused) = 0;
};

class SoundMirror {
  public:
    // Brings the output in line with the world's sources; once per frame, after the frame.
    void update(World& world, SoundOutput& out);
    // Stops every voice (the window closes, or the world goes).
    void stopAll(SoundOutput& out);
    std::size_t voices() const;

  private:
    struct Voice {
        int handle = -1;
        std::string clip;
        float volume = -1;
        float pitch = 1;
        float time = 0;
        std::uint64_t oneShots = 0;  // Started ones already sounded.
        bool clipPlaying = false;
        std::uint64_t seen = 0;
    };
    std::map<SlotId, Voice> voices_;
    std::uint64_t pass_ = 0;
    bool paused_ = false;
};

}  // namespace fw::window
