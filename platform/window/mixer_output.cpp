#include "platform/window/mixer_output.h"

#include <cmath>
#include <filesystem>

#include "platform/base/math.h"
#include "platform/window/synth.h"

namespace fw::window {

MixerOutput::MixerOutput(std::string contentDir) : contentDir_(std::move(contentDir)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(32);
    open_ = true;
}

MixerOutput::~MixerOutput() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::chunk(const std::string& clip, bool loop, float pitch) {
    int pitchKey = int(std::lround(std::fabs(pitch) * 20));
    auto key = std::make_pair(clip + (loop ? "#loop" : ""), pitchKey);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (!contentDir_.empty() && clip.rfind("shot:", 0) != 0) {
        for (const char* ext : {".ogg", ".wav", ".mp3"}) {
            std::filesystem::path p = std::filesystem::path(contentDir_) / "sounds" / (clip + ext);
            std::error_code ec;
            if (std::filesystem::exists(p, ec) && (c = Mix_LoadWAV(p.string().c_str()))) break;
        }
    }
    if (!c) {
        float f = clipFrequency(clip, pitch);
        auto samples = loop ? synthMusic(f / 4, 8.0f) : synthTone(f, 0.18f);
        auto wav = wavFile(samples);
        c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    }
    chunks_.emplace(key, c);
    return c;
}

int MixerOutput::start(const std::string& clip, bool loop, float volume, float pitch) {
    if (!open_) return -1;
    Mix_Chunk* c = chunk(clip, loop, pitch);
    if (!c) return -1;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return -1;
    Mix_Volume(channel, int(std::lround(clamp01(volume) * MIX_MAX_VOLUME)));
    int handle = nextVoice_++;
    voices_[handle] = {channel, c};
    return handle;
}

void MixerOutput::stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    auto [channel, c] = it->second;
    // The channel may have finished and been given to another sound since.
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == c) Mix_HaltChannel(channel);
    voices_.erase(it);
}

void MixerOutput::setVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    auto [channel, c] = it->second;
    if (Mix_GetChunk(channel) == c)
        Mix_Volume(channel, int(std::lround(clamp01(volume) * MIX_MAX_VOLUME)));
}

void MixerOutput::oneShot(const std::string& clip, float volume, float pitch) {
    if (!open_ || volume <= 0) return;
    if (Mix_Chunk* c = chunk(clip, false, pitch)) {
        int channel = Mix_PlayChannel(-1, c, 0);
        if (channel >= 0) Mix_Volume(channel, int(std::lround(clamp01(volume) * MIX_MAX_VOLUME)));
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
