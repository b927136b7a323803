#pragma once
// The window's sound output on SDL_mixer. A clip plays from `<content>/sounds/<clip>.ogg`,
// `.wav` or `.mp3` when the content ships it, else from a sound synthesised for its name (a
// looping source gets music). Pitch changes synthesised sounds only.

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>
#include <utility>

#include "platform/window/sound_mirror.h"

namespace fw::window {

class MixerOutput final : public SoundOutput {
  public:
    explicit MixerOutput(std::string contentDir);  // Opens the audio device; see open().
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;
    ~MixerOutput() override;

    bool open() const { return open_; }  // False without an audio device: everything is silent.

    int start(const std::string& clip, bool loop, float volume, float pitch) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    void oneShot(const std::string& clip, float volume, float pitch) override;
    void pauseAll(bool paused) override;

  private:
    Mix_Chunk* chunk(const std::string& clip, bool loop, float pitch);

    std::string contentDir_;
    bool open_ = false;
    std::map<std::pair<std::string, int>, Mix_Chunk*> chunks_;
    std::map<int, std::pair<int, Mix_Chunk*>> voices_;  // Handle -> channel and chunk.
    int nextVoice_ = 0;
};

}  // namespace fw::window
