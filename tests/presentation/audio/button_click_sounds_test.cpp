/*
 * Checks that ButtonClickSounds adds a click sound to buttons that do not already play one. Tests
 * create buttons first, then start() activates an object holding an audio source, an AudioManager
 * with a single "Button" clip and the component itself. A click() is then judged by played(),
 * which compares the source's running total of started one-shots with the total it saw last time.
 */
#include "presentation/audio/button_click_sounds.h"

#include "platform/core/audio/audio_source.h"
#include "platform/core/ui/button.h"
#include "platform/prefs/preferences.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

class ButtonClickSoundsTest : public PresentationTest {
  protected:
    Button& button(const std::string& name, bool active = true) {
        GameObject& o = world().createObject(name);
        auto& b = o.addComponent<Button>();
        o.setActive(active);
        return b;
    }
    void start() {
        GameObject& o = inactiveObject("MenuAudio");
        source = &o.addComponent<AudioSource>();
        source->playOnAwake = false;
        auto& m = o.addComponent<AudioManager>();
        m.gameSounds = {{"Button", "click"}};
        clicks = &o.addComponent<ButtonClickSounds>();
        o.setActive(true);
        world().frame();
    }
    // Clicks played since the last call.
    int played() {
        int n = int(source->oneShotsStarted() - seen);
        seen = source->oneShotsStarted();
        return n;
    }
    AudioSource* source = nullptr;
    ButtonClickSounds* clicks = nullptr;
    std::uint64_t seen = 0;
};

TEST_F(ButtonClickSoundsTest, EveryButtonClicksOnceAndOnlyWhenItFires) {
    Button& play = button("Play");
    Button& hidden = button("PanelClose", false);
    Button& bound = button("Settings");
    // A binding that already names a sound method marks the button as having its own click. The
    // target is left empty, so the binding stays silent and any sound counted would be a second,
    // added one.
    bound.onClick.push_back(Binding{{}, "AudioManager", "PlayButtonSound", {}});
    Button& sourced = button("Rate");
    sourced.onClick.push_back(Binding{{}, "AudioSource", "Play", {}});
    start();
    // The total includes the inactive button and the two with sound bindings, not just those that
    // get a click.
    EXPECT_EQ(clicks->buttons(), 4u);
    play.click();
    EXPECT_EQ(played(), 1);
    hidden.click();
    EXPECT_EQ(played(), 0) << "a hidden button does not fire";
    hidden.gameObject().setActive(true);
    hidden.click();
    EXPECT_EQ(played(), 1) << "a panel's button clicks once the panel is open";
    bound.click();
    EXPECT_EQ(played(), 0) << "its own binding plays the click (its target is unset here)";
    sourced.click();
    EXPECT_EQ(played(), 0) << "so does this one's, through an audio source";
    Button& later = button("RewardClose");
    // Nothing announces the new button to the component; it has to be noticed while frames run,
    // within these 40.
    for (int i = 0; i < 40; ++i) world().frame();
    later.click();
    EXPECT_EQ(played(), 1) << "a button that came later is found";
    world().prefs().setInt("soundStatus", 1);
    play.click();
    EXPECT_EQ(played(), 0) << "the sound switch holds";
}

}  // namespace
}  // namespace fw::test
