/*
 * Plays clips on SDL_mixer channels and hands callers integer voice handles instead of channel
 * numbers. Both start() and oneShot() get their samples from chunk(), which caches what it loads
 * or synthesises; the cache owns the chunks and voices only borrow them. Channels are reused once
 * a sound ends, so later calls on a voice check that its channel still holds its chunk. The audio
 * thread counts mixed frames in an atomic, which log() reads to stamp its lines.
 */
#include "platform/window/mixer_output.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/base/math.h"
#include "platform/window/synth.h"

namespace fw::window {

namespace {

// Steps of a twentieth: 1.02 gives 20.4 and so 20, the same as 1.0, while 1.03 gives 21. The
// result is never negative, which leaves -1 free for the file entries in chunk().
int pitchKey(float pitch) {
    return int(std::lround(std::fabs(pitch) * 20));
}

int mixVolume(float volume) {
    return int(std::lround(clamp01(volume) * MIX_MAX_VOLUME));
}

}  // namespace

MixerOutput::MixerOutput(std::string contentDir, const std::string& logPath)
    : contentDir_(std::move(contentDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(32);
    open_ = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Taken from the format the device really opened with: 2 channels of 16 bits give 4 bytes. It
    // must be set before the callback below is installed, since the audio thread divides by it;
    // the floor of 1 rules out a zero divisor.
    frameBytes_ = std::max(1, channels * int(SDL_AUDIO_BITSIZE(format) / 8));
    Mix_SetPostMix(&MixerOutput::countMixed, this);
    if (!logPath.empty()) {
        log_.open(logPath, std::ios::out | std::ios::trunc);
        if (log_) log_ << "rate " << rate << " channels " << channels << "\n" << std::flush;
    }
}

MixerOutput::~MixerOutput() {
    if (!open_) return;
    // The callback goes first because it holds this object, and playback stops before the chunks
    // it reads are freed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on the audio thread after each buffer is mixed.
void MixerOutput::countMixed(void* self, Uint8*, int bytes) {
    auto* m = static_cast<MixerOutput*>(self);
    m->mixedFrames_.fetch_add(std::uint64_t(bytes / m->frameBytes_), std::memory_order_relaxed);
}

void MixerOutput::log(const char* what, const std::string& clip, float volume) {
    if (!log_) return;
    log_ << mixedFrames_.load(std::memory_order_relaxed) << " " << what << " " << clip << " "
         << volume << "\n"
         << std::flush;
}

// Looping and single plays of one clip are cached apart. A failed load of a synthesised sound is
// cached too, as a null chunk, so it is not tried again.
MixerOutput::Chunk MixerOutput::chunk(const std::string& clip, bool loop, float pitch) {
    auto key = std::make_pair(clip + (loop ? "#loop" : ""), pitchKey(pitch));
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    // A shipped file does not change with pitch: every pitch shares the entry of pitch 1.
    auto fileKey = std::make_pair(key.first, -1);
    if (auto it = chunks_.find(fileKey); it != chunks_.end()) return it->second;
    Chunk c;
    if (!contentDir_.empty()) {
        for (const char* ext : {".ogg", ".wav", ".mp3"}) {
            std::filesystem::path p = std::filesystem::path(contentDir_) / "sounds" / (clip + ext);
            std::error_code ec;
            if (std::filesystem::exists(p, ec) && (c.chunk = Mix_LoadWAV(p.string().c_str()))) {
                chunks_.emplace(fileKey, c);
                return c;
            }
        }
    }
    auto wav = wavFile(synthClip(clip, loop, pitch));
    // The samples are decoded into the chunk's own buffer during the call, so `wav` may go out of
    // scope afterwards.
    c.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    c.synthesised = true;
    chunks_.emplace(key, c);
    return c;
}

int MixerOutput::start(const std::string& clip, bool loop, float volume, float pitch) {
    if (!open_) return -1;
    Chunk c = chunk(clip, loop, pitch);
    // Logged once the sound is made (which may take a while): it plays from the next buffer.
    log("start", clip, clamp01(volume));
    if (!c.chunk) return -1;
    int channel = Mix_PlayChannel(-1, c.chunk, loop ? -1 : 0);
    if (channel < 0) return -1;
    Mix_Volume(channel, mixVolume(volume));
    int handle = nextVoice_++;
    voices_[handle] = {channel, c.chunk, clip, loop, c.synthesised};
    return handle;
}

void MixerOutput::stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const Voice& v = it->second;
    // The channel may have finished and been given to another sound since.
    if (Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == v.chunk) Mix_HaltChannel(v.channel);
    voices_.erase(it);
}

void MixerOutput::setVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const Voice& v = it->second;
    log("volume", v.clip, clamp01(volume));
    if (Mix_GetChunk(v.channel) == v.chunk) Mix_Volume(v.channel, mixVolume(volume));
}

void MixerOutput::setPitch(int voice, float pitch) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    if (!v.synthesised || !v.loop || !Mix_Playing(v.channel) || Mix_GetChunk(v.channel) != v.chunk)
        return;
    Chunk c = chunk(v.clip, v.loop, pitch);
    // A move within one step, such as 1.0 to 1.02, finds the same cached chunk, and the loop runs
    // on without a restart.
    if (!c.chunk || c.chunk == v.chunk) return;
    // Same channel, so its volume carries over.
    if (Mix_PlayChannel(v.channel, c.chunk, -1) < 0) return;
    // The checks in stop() and setVolume() compare against this, so it has to follow the swap.
    v.chunk = c.chunk;
    log("pitch", v.clip, pitch);
}

void MixerOutput::oneShot(const std::string& clip, float volume, float pitch) {
    if (!open_) return;
    if (volume <= 0) {
        log("shot", clip, 0);
        return;
    }
    Mix_Chunk* c = chunk(clip, false, pitch).chunk;
    log("shot", clip, clamp01(volume));
    if (c) {
        int channel = Mix_PlayChannel(-1, c, 0);
        if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
    }
}

void MixerOutput::pauseAll(bool paused) {
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace fw::window
