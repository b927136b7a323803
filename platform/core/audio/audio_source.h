#pragma once
// An audio source. Headless it is silent: it only keeps whether, and how far, it plays. A clip
// plays for its length (AudioClips) divided by |pitch| seconds of game time, unless it loops;
// one-shots play alongside the clip and count towards isPlaying().

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace fw {

class AudioSource : public Component {
  public:
    std::string clip;  // Clip name; empty: nothing to play.
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    int priority = 128;      // 0 most important, 256 least.
    float spatialBlend = 0;  // 0 flat, 1 fully positional.
    bool playOnAwake = true;
    bool mute = false;

    void onEnable() override;   // Starts the clip when playOnAwake.
    void onDisable() override;  // Stops everything.
    void onUpdate() override;

    void Play();  // From the start; nothing without a clip.
    void Stop();  // The clip and every one-shot.
    void Pause();
    void UnPause();
    void PlayOneShot(std::string oneShotClip, float volumeScale = 1);

    bool isPlaying() const;  // The clip (not paused) or a one-shot is playing.
    bool isPaused() const { return paused_; }
    float time() const { return time_; }                           // Seconds into the clip.
    std::size_t oneShotCount() const { return oneShots_.size(); }  // Sounding now.

    struct StartedShot {
        std::string clip;
        float volumeScale;
    };
    // One-shots started since the source was made: a count that only grows, so an output can
    // tell new ones even when others ended in the same frame.
    std::uint64_t oneShotsStarted() const { return started_; }
    // The one-shot started as number `serial` (0 = the first); null once it is older than the
    // last kKeptStarts starts.
    const StartedShot* startedShot(std::uint64_t serial) const;
    static constexpr std::size_t kKeptStarts = 32;
    // What the mixer would apply now: volume x listener volume, 0 when muted.
    float effectiveVolume() const;

  private:
    struct OneShot {
        std::string clip;
        float volumeScale;
        float left;  // Seconds of clip left.
    };
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    std::vector<OneShot> oneShots_;
    std::deque<StartedShot> recentStarts_;  // The last kKeptStarts, oldest first.
    std::uint64_t started_ = 0;
};

}  // namespace fw
