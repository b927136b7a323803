#pragma once
// The window's sound output on SDL_mixer. A clip plays from `<content>/sounds/<clip>.ogg`,
// `.wav` or `.mp3` when the content ships it, else from a sound synthesised for its name (see
// synth.h). Pitch changes synthesised sounds only: a voice whose pitch moves to another
// twentieth switches to the sound made at that pitch on the same channel.
//
// With a log file, every sound asked for writes one line "FRAME start|shot CLIP VOLUME", and
// every change of a voice "FRAME volume CLIP VOLUME" or "FRAME pitch CLIP PITCH", FRAME being
// the mixer's output position in sample frames when it was asked for (the change is heard
// from the next mixed buffer on); the first line is "rate HZ channels N". A capture of the output
// (SDL's disk audio driver) can so be matched to the sounds, sample for sample.

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "platform/window/sound_mirror.h"

namespace fw::window {

class MixerOutput final : public SoundOutput {
  public:
    // Opens the audio device; see open(). `logPath` empty: no log.
    explicit MixerOutput(std::string contentDir, const std::string& logPath = {});
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;
    ~MixerOutput() override;

    bool open() const { return open_; }  // False without an audio device: everything is silent.

    int start(const std::string& clip, bool loop, float volume, float pitch) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    void setPitch(int voice, float pitch) override;
    void oneShot(const std::string& clip, float volume, float pitch) override;
    void pauseAll(bool paused) override;

  private:
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        bool synthesised = false;
    };
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        std::string clip;
        bool loop = false;
        bool synthesised = false;
    };
    Chunk chunk(const std::string& clip, bool loop, float pitch);
    void log(const char* what, const std::string& clip, float volume);
    static void countMixed(void* self, Uint8* stream, int bytes);

    std::string contentDir_;
    bool open_ = false;
    int frameBytes_ = 4;
    std::map<std::pair<std::string, int>, Chunk> chunks_;
    std::map<int, Voice> voices_;
    int nextVoice_ = 0;
    std::ofstream log_;
    std::atomic<std::uint64_t> mixedFrames_{0};
};

}  // namespace fw::window
