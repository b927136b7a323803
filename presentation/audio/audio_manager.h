#pragma once
// The gameplay scene's sounds: looping background music, named effects from an authored list,
// positional one-shots and the sound on/off button. Everything follows the stored switch
// "soundStatus" (1 = sound off), the key the level manager names as its sound switch, so a
// mute set in the menu carries into play.

#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/register.h"

class AudioManager : public fw::Component {
  public:
    struct GameSounds {
        std::string soundName;
        std::string sound;  // Clip name.
        static void describe(fw::RecordBuilder<GameSounds>& r);
    };

    static constexpr const char* kSoundStatusKey = "soundStatus";
    static constexpr const char* kListenerVolumeKey = "Sound";

    std::vector<GameSounds> gameSounds;  // Names may repeat: every match plays.
    std::string backgroundMusic;         // Empty: no music.
    float musicVolume = 0.5f;
    fw::ObjectRef soundButton;  // An object with an Image.
    std::string soundOn;        // Sprite names of the button's two pictures.
    std::string soundOff;
    fw::ObjectRef BGMusic;  // Own: "Background Music".
    fw::Ref<fw::AudioSource> BGsource;
    fw::Ref<fw::AudioSource> AttachedSource;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // Listener volume = stored float "Sound" when the key exists, else 1.
    void SetVolume();
    // Every entry named `name` as a one-shot on the attached source; flat when sound2D.
    void PlaySound(const std::string& name, bool sound2D);
    // As PlaySound, but an entry plays only while the attached source is silent.
    void PlaySoundLoop(const std::string& name, bool sound2D);
    // Every entry named `name` as a free-standing positional one-shot at `location`.
    void PlaySoundAtLocation(const std::string& name, fw::Vec3 location);
    // An object "One shot audio" at `position` playing `clip`, removed after the clip's length.
    void PlayClip(const std::string& clip, fw::Vec3 position, float volume);
    // With sound on: PlaySound("Button", true), or the named sound flat.
    void PlayButtonSound();
    void PlayButtonSound(const std::string& name);
    // Flips "soundStatus" 0 <-> 1, the button picture and the listener volume.
    void ToggleSound();
    // The form scenes call by name ("PlayButtonSound"): no name means "Button".
    void PlayButtonSoundOp(std::string name);

  private:
    bool soundIsOff() const;
    void showButton(bool on);
};
