/*
 * Plays the scene's music and effects and keeps them in step with the mute switch in the world's
 * preferences. onStart builds a separate object for the music and looks up the source on this
 * object, which the named effects share. Positional sounds get short-lived objects of their own.
 * ToggleSound writes the switch, and onUpdate and the button sounds read it again each time, so no
 * copy of it is held here.
 */
#include "presentation/audio/audio_manager.h"

#include "platform/core/audio/audio_clips.h"
#include "platform/core/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/ui/image.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

void AudioManager::GameSounds::describe(fw::RecordBuilder<GameSounds>& r) {
    r.field("soundName", &GameSounds::soundName);
    r.field("sound", &GameSounds::sound);
}

FW_REGISTER(AudioManager, "AudioManager") {
    r.field("gameSounds", &AudioManager::gameSounds);
    r.field("backgroundMusic", &AudioManager::backgroundMusic);
    r.field("musicVolume", &AudioManager::musicVolume);
    r.field("soundButton", &AudioManager::soundButton);
    r.field("soundOn", &AudioManager::soundOn);
    r.field("soundOff", &AudioManager::soundOff);
    r.field("BGMusic", &AudioManager::BGMusic);
    r.field("BGsource", &AudioManager::BGsource);
    r.field("AttachedSource", &AudioManager::AttachedSource);
    r.op("SetVolume", &AudioManager::SetVolume);
    r.op("PlaySound", &AudioManager::PlaySound);
    r.op("PlaySoundLoop", &AudioManager::PlaySoundLoop);
    r.op("PlaySoundAtLocation", &AudioManager::PlaySoundAtLocation);
    r.op("PlayClip", &AudioManager::PlayClip);
    // The op is bound to PlayButtonSoundOp because PlayButtonSound is overloaded and its bare
    // address would be ambiguous.
    r.op("PlayButtonSound", &AudioManager::PlayButtonSoundOp);
    r.op("ToggleSound", &AudioManager::ToggleSound);
}

void AudioManager::onCreate() {
    SetVolume();
}

void AudioManager::onStart() {
    if (!backgroundMusic.empty()) {
        fw::GameObject& music = world().createObject("Background Music");
        auto& source = music.addComponent<fw::AudioSource>();
        source.priority = 150;
        source.clip = backgroundMusic;
        source.loop = true;
        source.volume = musicVolume;
        // Blend 0 makes the music flat, so it does not depend on where the listener is.
        source.spatialBlend = 0;
        source.Play();
        BGMusic = &music;
        BGsource = &source;
    }
    // Replaces whatever the field held before. If this object has no source, PlaySound and
    // PlaySoundLoop do nothing.
    AttachedSource = getComponent<fw::AudioSource>();
    showButton(!soundIsOff());
}

void AudioManager::onUpdate() {
    if (!backgroundMusic.empty()) {
        // Muting sets the volume to 0 rather than stopping the source. As this runs on each
        // update, a changed switch or musicVolume takes effect at the next one.
        if (fw::AudioSource* music = BGsource.get())
            music->volume = world().prefs().getInt(kSoundStatusKey) != 0 ? 0 : musicVolume;
    }
    if (fw::AudioSource* own = AttachedSource.get())
        own->pitch = static_cast<float>(world().time().timeScale);
}

void AudioManager::SetVolume() {
    const auto& prefs = world().prefs();
    // The listener volume is static, so it is shared by all sounds and not just those of this
    // manager.
    fw::AudioListener::volume =
        prefs.hasKey(kListenerVolumeKey) ? prefs.getFloat(kListenerVolumeKey) : 1.0f;
}

void AudioManager::PlaySound(const std::string& name, bool sound2D) {
    fw::AudioSource* own = AttachedSource.get();
    if (!own) return;
    for (const GameSounds& s : gameSounds) {
        if (s.soundName != name) continue;
        // The blend is set on the shared source and stays there until another call changes it.
        own->spatialBlend = sound2D ? 0.0f : 1.0f;
        own->PlayOneShot(s.sound);
    }
}

void AudioManager::PlaySoundLoop(const std::string& name, bool sound2D) {
    fw::AudioSource* own = AttachedSource.get();
    if (!own) return;
    for (const GameSounds& s : gameSounds) {
        // isPlaying is asked again for each entry, so one started earlier in this loop can hold
        // back the later matches.
        if (s.soundName != name || own->isPlaying()) continue;
        own->spatialBlend = sound2D ? 0.0f : 1.0f;
        own->PlayOneShot(s.sound);
    }
}

void AudioManager::PlaySoundAtLocation(const std::string& name, fw::Vec3 location) {
    if (fw::AudioSource* own = AttachedSource.get()) own->spatialBlend = 1;
    for (const GameSounds& s : gameSounds)
        if (s.soundName == name) PlayClip(s.sound, location, 1);
}

// The object is scheduled for removal as soon as it starts playing, so callers have nothing to
// clean up and get no handle to it.
void AudioManager::PlayClip(const std::string& clip, fw::Vec3 position, float volume) {
    fw::GameObject& shot = world().createObject("One shot audio");
    shot.transform().setPosition(position);
    auto& source = shot.addComponent<fw::AudioSource>();
    source.clip = clip;
    source.volume = volume;
    source.spatialBlend = 1;
    source.Play();
    world().destroy(shot, fw::AudioClips::length(clip));
}

void AudioManager::PlayButtonSound() {
    PlayButtonSound("Button");
}

void AudioManager::PlayButtonSound(const std::string& name) {
    if (world().prefs().getInt(kSoundStatusKey) == 0) PlaySound(name, true);
}

void AudioManager::PlayButtonSoundOp(std::string name) {
    PlayButtonSound(name.empty() ? std::string("Button") : name);
}

void AudioManager::ToggleSound() {
    const int was = world().prefs().getInt(kSoundStatusKey);
    // 1 - was turns 0 into 1 and 1 into 0. `was` keeps the old value, so the branch for 1 below is
    // the one that turns sound on.
    world().prefs().setInt(kSoundStatusKey, 1 - was);
    if (was == 1) {
        showButton(true);
        fw::AudioListener::volume = 1;
    } else if (was == 0) {
        showButton(false);
        fw::AudioListener::volume = 0;
    }
}

bool AudioManager::soundIsOff() const {
    return world().prefs().getInt(kSoundStatusKey) == 1;
}

// Does nothing if there is no button object or it has no Image.
void AudioManager::showButton(bool on) {
    fw::GameObject* button = soundButton.get();
    if (!button) return;
    if (auto* image = button->getComponent<fw::Image>())
        image->setSprite(nullptr, on ? soundOn : soundOff);
}
