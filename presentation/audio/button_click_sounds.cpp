/*
 * Gives buttons a click sound by adding a listener to each one not seen before. onStart does a
 * first pass and onUpdate repeats it every half second.
 */
#include "presentation/audio/button_click_sounds.h"

#include <algorithm>

#include "platform/core/register.h"
#include "platform/core/ui/button.h"
#include "platform/core/world.h"

FW_REGISTER(ButtonClickSounds, "ButtonClickSounds") {
    r.field("audio", &ButtonClickSounds::audio);
    r.field("sound", &ButtonClickSounds::sound);
}

void ButtonClickSounds::onStart() {
    if (!audio) audio = getComponent<AudioManager>();
    attach();
}

void ButtonClickSounds::onUpdate() {
    // Unscaled time keeps the search going while the game's clock is stopped.
    const double now = world().time().unscaledTime;
    if (now < nextLook_) return;
    nextLook_ = now + 0.5;
    attach();
}

void ButtonClickSounds::attach() {
    // Inactive buttons too: a panel's buttons are hidden until it opens.
    for (fw::Component* c : world().componentsOfType(fw::Registry::get().of<fw::Button>(), false)) {
        auto& button = static_cast<fw::Button&>(*c);
        // The id is recorded before the bindings are checked, so a skipped button is not examined
        // again.
        if (!attached_.insert(button.id()).second) continue;
        const bool clicks =
            std::any_of(button.onClick.begin(), button.onClick.end(), [](const fw::Binding& b) {
                return b.op == "PlayButtonSound" ||
                       (b.component == "AudioSource" && (b.op == "Play" || b.op == "PlayOneShot"));
            });
        if (clicks) continue;
        // Copies the handle and the name, so later changes to `sound` do not reach buttons already
        // attached.
        button.listeners.add([a = audio, name = sound] {
            if (AudioManager* m = a.get()) m->PlayButtonSound(name);
        });
    }
}
