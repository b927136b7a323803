/*
 * Exercises AudioManager in a simulated world: the background music, the named effects, the sounds
 * placed at a location and the stored sound switch. Tests go through start(), which builds a sound
 * button and an inactive manager object, fills in the fields and only then activates it. They then
 * call the manager directly or by name through call(), and read the outcome from the audio
 * sources, the button's sprite, the preferences and AudioListener::volume. Effects from PlaySound
 * and the button go to the manager's own source, while sounds at a location appear as separate
 * objects. Preferences that matter at start-up have to be written before start().
 */
#include "presentation/audio/audio_manager.h"

#include <string>
#include <vector>

#include "platform/core/audio/audio_source.h"
#include "platform/core/ui/image.h"
#include "platform/prefs/preferences.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

class AudioManagerTest : public PresentationTest {
  protected:
    // An audio manager with its own source, a sound button and the named effects; started.
    AudioManager& start(std::string music = "Theme") {
        GameObject& button = world().createObject("SoundButton");
        button.addComponent<Image>();
        // Created inactive so that no start-up code runs until the fields below are set.
        // Activating it first would start the manager without its effects, music or button.
        GameObject& o = inactiveObject("AudioManager");
        auto& source = o.addComponent<AudioSource>();
        // Keeps the source silent by itself, so isPlaying() and the one-shot counts reflect only
        // what a test asked for.
        source.playOnAwake = false;
        auto& m = o.addComponent<AudioManager>();
        // Names repeat on purpose, because a lookup plays each entry that matches. "Button" and
        // "TaskComplete" therefore count as two one-shots and "Typing" as one, and the counts
        // expected further down follow from this table.
        m.gameSounds = {{"Button", "click"},
                        {"Button", "click2"},
                        {"TaskComplete", "done"},
                        {"TaskComplete", "done2"},
                        {"Typing", "type"}};
        m.backgroundMusic = std::move(music);
        m.soundButton = &button;
        m.soundOn = "on";
        m.soundOff = "off";
        o.setActive(true);
        world().frame();
        return m;
    }
    AudioSource& own(AudioManager& m) { return *m.AttachedSource.get(); }
    std::string buttonSprite() {
        return world().findByName("SoundButton")->getComponent<Image>()->sprite;
    }
    // Finds location sounds by their object name, since the manager hands back no reference to
    // them. The pointers are good only until the clips end and their objects go, so tests call
    // this again after running the game.
    std::vector<GameObject*> oneShots() {
        std::vector<GameObject*> out;
        for (Component* c : world().componentsOfType(Registry::get().of<AudioSource>()))
            if (c->gameObject().name() == "One shot audio") out.push_back(&c->gameObject());
        return out;
    }
};

TEST_F(AudioManagerTest, MusicPlaysFlatLoopingOnItsOwnObject) {
    AudioManager& m = start();
    GameObject* music = m.BGMusic.get();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->name(), "Background Music");
    AudioSource* s = m.BGsource.get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, "Theme");
    EXPECT_EQ(s->priority, 150);
    EXPECT_TRUE(s->loop);
    // No soundStatus is stored here, and the volume is the same 0.5 that a stored 0 gives in the
    // switch test below.
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_FLOAT_EQ(s->spatialBlend, 0.0f);
    EXPECT_TRUE(s->isPlaying());
    // Effects use the source on the manager's own object, so stopping or re-blending them leaves
    // the music alone.
    EXPECT_EQ(m.AttachedSource.get(), m.getComponent<AudioSource>());
}

TEST_F(AudioManagerTest, NoMusicClipMakesNoMusicObject) {
    AudioManager& m = start("");
    EXPECT_FALSE(m.BGMusic.get());
    EXPECT_EQ(world().findByName("Background Music"), nullptr);
    world().frame();  // Every frame skips the music without one.
}

TEST_F(AudioManagerTest, MusicFollowsTheSoundSwitchAndKeepsRunning) {
    struct Case {
        int soundStatus;
        float volume;
    };
    // Of these values only 0 is audible. The 2 shows that muting is not tied to exactly 1, and a
    // muted track goes on playing at volume 0 instead of being stopped.
    for (Case c : {Case{1, 0.0f}, Case{0, 0.5f}, Case{2, 0.0f}}) {
        SCOPED_TRACE(c.soundStatus);
        world().prefs().setInt("soundStatus", c.soundStatus);
        AudioManager& m = start();
        world().frame();
        EXPECT_FLOAT_EQ(m.BGsource->volume, c.volume);
        EXPECT_TRUE(m.BGsource->isPlaying());
        // The cases share one world, so each removes what it made, including the music, which
        // lives on an object of its own. The manager is still read after destroy() is called on
        // it, so this relies on removal waiting for the frame() below.
        world().destroy(m.gameObject());
        world().destroy(*m.BGMusic.get());
        world().destroy(*world().findByName("SoundButton"));
        world().frame();
    }
}

TEST_F(AudioManagerTest, ButtonSoundsPlayEveryMatchingEntryOnlyWithSoundOn) {
    struct Case {
        int soundStatus;
        std::string name;  // Empty: the default "Button".
        std::size_t played;
    };
    const std::vector<Case> cases = {
        {0, "", 2}, {1, "", 0}, {0, "Typing", 1}, {1, "Typing", 0}, {0, "Nothing", 0},
    };
    AudioManager& m = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " status " + std::to_string(c.soundStatus));
        // Clears the one-shots of the previous case. Without it the two clips of the first case
        // would still be counted in the second, which expects 0.
        own(m).Stop();
        world().prefs().setInt("soundStatus", c.soundStatus);
        if (c.name.empty())
            m.PlayButtonSound();
        else
            m.PlayButtonSound(c.name);
        EXPECT_EQ(own(m).oneShotCount(), c.played);
        if (c.played > 0) {
            EXPECT_FLOAT_EQ(own(m).spatialBlend, 0.0f);
        }
    }
}

TEST_F(AudioManagerTest, ButtonSoundByNameFromScenes) {
    AudioManager& m = start();
    Value typing("Typing");
    // Calls the method by name with a packed argument, the route a scene binding takes. The count
    // adds up: one "Typing" entry, then two "Button" entries from the call without arguments,
    // giving 3.
    ASSERT_TRUE(m.call("PlayButtonSound", std::span<const Value>(&typing, 1)));
    EXPECT_EQ(own(m).oneShotCount(), 1u);
    ASSERT_TRUE(m.call("PlayButtonSound"));
    EXPECT_EQ(own(m).oneShotCount(), 3u);
}

TEST_F(AudioManagerTest, PlaySoundSetsFlatOrPositional) {
    AudioManager& m = start();
    // The flag selects flat sound: false sets the blend to 1, true sets it to 0. One-shots pile up
    // on the same source, so 2 for "TaskComplete" plus 1 for "Typing" makes 3.
    m.PlaySound("TaskComplete", false);
    EXPECT_FLOAT_EQ(own(m).spatialBlend, 1.0f);
    EXPECT_EQ(own(m).oneShotCount(), 2u);
    m.PlaySound("Typing", true);
    EXPECT_FLOAT_EQ(own(m).spatialBlend, 0.0f);
    EXPECT_EQ(own(m).oneShotCount(), 3u);
}

TEST_F(AudioManagerTest, PlaySoundLoopPlaysOnlyWhileSilent) {
    AudioManager& m = start();
    m.PlaySoundLoop("TaskComplete", true);
    EXPECT_EQ(own(m).oneShotCount(), 1u);  // The second entry finds the source playing.
    m.PlaySoundLoop("Typing", true);
    EXPECT_EQ(own(m).oneShotCount(), 1u);
    // Runs just past the default clip length so the source falls silent and accepts a new sound.
    // The count is then 1 and not 2, because finished one-shots drop out of it.
    runGame(AudioClips::kDefaultLength + 0.1);
    EXPECT_FALSE(own(m).isPlaying());
    m.PlaySoundLoop("Typing", false);
    EXPECT_EQ(own(m).oneShotCount(), 1u);
    EXPECT_FLOAT_EQ(own(m).spatialBlend, 1.0f);
}

TEST_F(AudioManagerTest, SoundsAtALocationAreFreeStandingAndGoAfterTheirLength) {
    // The lengths decide when the objects disappear. After 0.3 s the 0.25 s clip is gone and the
    // 0.5 s one remains; after 0.6 s both are gone.
    AudioClips::setLength("done", 0.5f);
    AudioClips::setLength("done2", 0.25f);
    AudioManager& m = start();
    m.PlaySoundAtLocation("TaskComplete", {3, 1, -2});
    // The manager's own source is switched to positional as well, although it plays none of these
    // clips.
    EXPECT_FLOAT_EQ(own(m).spatialBlend, 1.0f);
    EXPECT_EQ(own(m).oneShotCount(), 0u);
    std::vector<GameObject*> shots = oneShots();
    ASSERT_EQ(shots.size(), 2u);
    for (GameObject* o : shots) {
        EXPECT_EQ(o->transform().position(), (Vec3{3, 1, -2}));
        auto* s = o->getComponent<AudioSource>();
        EXPECT_FLOAT_EQ(s->spatialBlend, 1.0f);
        EXPECT_TRUE(s->isPlaying());
    }
    runGame(0.3);
    EXPECT_EQ(oneShots().size(), 1u);
    runGame(0.3);
    EXPECT_TRUE(oneShots().empty());
}

TEST_F(AudioManagerTest, PlayClipUsesTheGivenVolume) {
    AudioManager& m = start();
    m.PlayClip("boom", {1, 2, 3}, 0.25f);
    std::vector<GameObject*> shots = oneShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0]->getComponent<AudioSource>()->volume, 0.25f);
    EXPECT_EQ(shots[0]->getComponent<AudioSource>()->clip, "boom");
}

TEST_F(AudioManagerTest, EffectsPitchFollowsTimeScale) {
    AudioManager& m = start();
    // A scale of 0 is included to show that the pitch is still updated while game time stands
    // still; otherwise it would stay at the 0.05 of the case before.
    for (double scale : {0.05, 0.0, 1.0}) {
        world().setTimeScale(scale);
        world().frame();
        EXPECT_FLOAT_EQ(own(m).pitch, static_cast<float>(scale));
    }
}

TEST_F(AudioManagerTest, ListenerVolumeFromTheStoredSoundPreference) {
    struct Case {
        bool stored;
        float value;
        float expected;
    };
    // The case with nothing stored has to come first, because the later ones write "Sound" into
    // preferences that last for the whole loop.
    for (Case c : {Case{false, 0, 1.0f}, Case{true, 0.3f, 0.3f}, Case{true, 0.0f, 0.0f}}) {
        if (c.stored) world().prefs().setFloat("Sound", c.value);
        // A value that no case expects, so a start-up that left the volume untouched would fail
        // the check.
        AudioListener::volume = 0.77f;
        start("");
        EXPECT_FLOAT_EQ(AudioListener::volume, c.expected);
    }
}

TEST_F(AudioManagerTest, ButtonPictureFollowsTheStoredSwitchAtStart) {
    world().prefs().setInt("soundStatus", 1);
    start();
    EXPECT_EQ(buttonSprite(), "off");
}

TEST_F(AudioManagerTest, ToggleSoundFlipsAndTwoTogglesRestore) {
    struct Case {
        int status;
        float listener;  // Stored "Sound", the listener volume at start.
        std::string picture;
    };
    for (const Case& c : {Case{0, 1.0f, "on"}, Case{1, 0.0f, "off"}}) {
        SCOPED_TRACE(c.status);
        world().prefs().setInt("soundStatus", c.status);
        // The stored volume agrees with the switch, 1 for on and 0 for off. Toggling sets exactly
        // 1 or 0, so only such a pair can be restored by two toggles.
        world().prefs().setFloat("Sound", c.listener);
        AudioManager& m = start();
        ASSERT_EQ(buttonSprite(), c.picture);
        ASSERT_FLOAT_EQ(AudioListener::volume, c.listener);

        // Starting from status 0, this stores 1, shows "off" and sets the listener to 0. The
        // second toggle, made by name, must undo all three.
        m.ToggleSound();
        EXPECT_EQ(world().prefs().getInt("soundStatus"), 1 - c.status);
        EXPECT_EQ(buttonSprite(), c.status == 1 ? "on" : "off");
        EXPECT_FLOAT_EQ(AudioListener::volume, c.status == 1 ? 1.0f : 0.0f);

        ASSERT_TRUE(m.call("ToggleSound"));
        EXPECT_EQ(world().prefs().getInt("soundStatus"), c.status);
        EXPECT_EQ(buttonSprite(), c.picture);
        EXPECT_FLOAT_EQ(AudioListener::volume, c.listener);
        world().destroy(m.gameObject());
        world().destroy(*world().findByName("SoundButton"));
        if (m.BGMusic.get()) world().destroy(*m.BGMusic.get());
        world().frame();
    }
}

}  // namespace
}  // namespace fw::test
