#pragma once
// Every button of the loaded scenes clicks: a code listener on each Button plays the named
// sound (`sound`, "Button") through `audio` (the audio manager on this object when unset), so
// the sound switch holds. Buttons whose authored bindings already play a sound (the audio
// manager's "PlayButtonSound", an audio source's "Play" or "PlayOneShot") are left alone, so
// nothing clicks twice. Buttons that appear later (a
// panel copied from a template) are found within half a second.

#include <set>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "presentation/audio/audio_manager.h"

class ButtonClickSounds : public fw::Component {
  public:
    fw::Ref<AudioManager> audio;
    std::string sound = "Button";

    void onStart() override;
    void onUpdate() override;

    std::size_t buttons() const { return attached_.size(); }  // Buttons it listens to.

  private:
    void attach();

    std::set<fw::SlotId> attached_;
    double nextLook_ = 0;
};
