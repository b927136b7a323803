/*
 * Simulates playback by counting time instead of producing sound. Play, Pause and Stop set flags
 * and the clip position, and onUpdate moves the clip and the one-shots on by the same pitch-scaled
 * step, ending what has run out. A one-shot goes into two lists: oneShots_ holds it while it
 * sounds, and recentStarts_ keeps a short history that startedShot looks up by serial number.
 */
#include "platform/core/audio/audio_source.h"

#include <cmath>

#include "platform/core/audio/audio_clips.h"
#include "platform/core/audio/audio_listener.h"
#include "platform/core/register.h"
#include "platform/core/world.h"

namespace fw {

FW_REGISTER(AudioSource, "AudioSource") {
    r.op("isPlaying", &AudioSource::isPlaying);
    r.field("clip", &AudioSource::clip);
    r.field("volume", &AudioSource::volume);
    r.field("pitch", &AudioSource::pitch);
    r.field("loop", &AudioSource::loop);
    r.field("priority", &AudioSource::priority);
    r.field("spatialBlend", &AudioSource::spatialBlend);
    r.field("playOnAwake", &AudioSource::playOnAwake);
    r.field("mute", &AudioSource::mute);
    r.op("Play", &AudioSource::Play);
    r.op("Stop", &AudioSource::Stop);
    r.op("Pause", &AudioSource::Pause);
    r.op("UnPause", &AudioSource::UnPause);
    r.op("PlayOneShot", &AudioSource::PlayOneShot);
}

void AudioSource::onEnable() {
    if (playOnAwake) Play();
}

void AudioSource::onDisable() {
    Stop();
}

void AudioSource::Play() {
    paused_ = false;
    time_ = 0;
    // One-shots keep sounding through a restart; only Stop clears them.
    playing_ = !clip.empty();
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(std::string oneShotClip, float volumeScale) {
    if (oneShotClip.empty()) return;
    float length = AudioClips::length(oneShotClip);
    // Copied here because the last line moves the string away.
    recentStarts_.push_back({oneShotClip, volumeScale});
    if (recentStarts_.size() > kKeptStarts) recentStarts_.pop_front();
    ++started_;
    oneShots_.push_back({std::move(oneShotClip), volumeScale, length});
}

const AudioSource::StartedShot* AudioSource::startedShot(std::uint64_t serial) const {
    // With 40 started and 32 kept, serial 8 gives 40 - 8 = 32 and so index 0, the oldest; serial 7
    // is too old and serial 40 has not started.
    if (serial >= started_ || started_ - serial > recentStarts_.size()) return nullptr;
    return &recentStarts_[recentStarts_.size() - (started_ - serial)];
}

bool AudioSource::isPlaying() const {
    return (playing_ && !paused_) || !oneShots_.empty();
}

float AudioSource::effectiveVolume() const {
    return mute ? 0 : clamp01(volume) * clamp01(AudioListener::volume);
}

void AudioSource::onUpdate() {
    if (AudioListener::pause) return;
    // Clip seconds pass at |pitch| times game time; a pitch of 0 holds the clip still.
    float step = static_cast<float>(world().time().deltaTime) * std::fabs(pitch);
    if (step <= 0) return;
    // Runs before the paused_ check, so Pause holds the clip but not the one-shots.
    std::erase_if(oneShots_, [step](OneShot& o) { return (o.left -= step) <= 0; });
    if (!playing_ || paused_) return;
    float length = AudioClips::length(clip);
    time_ += step;
    if (time_ < length) return;
    if (loop && length > 0) {
        // Keeps the overshoot: 1.25 s into a 1 s clip continues at 0.25. The length test above
        // matters because fmod by 0 gives NaN.
        time_ = std::fmod(time_, length);
    } else {
        playing_ = false;
        time_ = 0;
    }
}

}  // namespace fw
