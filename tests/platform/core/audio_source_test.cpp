/*
 * Checks how long an AudioSource counts as playing and how loud it is, without listening to any
 * sound. Tests set clip lengths through AudioClips, advance the world's clock and query
 * isPlaying(), time() or effectiveVolume(). The listener's volume and pause are static and act on
 * every source, so the fixture restores class-wide state around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/audio/audio_clips.h"
#include "platform/core/audio/audio_listener.h"
#include "platform/core/audio/audio_source.h"
#include "platform/core/class_state.h"
#include "platform/core/world.h"
#include "tests/platform/core/ui_test_scene.h"

namespace fw {
namespace {

class AudioSourceTest : public ::testing::Test {
  protected:
    World world;
    AudioSource& source = world.createObject("Music").addComponent<AudioSource>();
    // Restored on both sides: a value left by an earlier test cannot leak in, and changes made
    // here do not leak out even when an assertion ends the test early.
    AudioSourceTest() { restoreClassState(); }
    ~AudioSourceTest() override { restoreClassState(); }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOverPitch) {
    AudioClips::setLength("Long", 2);
    // Playing time is the clip length divided by the size of the pitch: Long (2 s) lasts 4 s at
    // 0.5 and 2 s at -1. Beep has no length set here and is expected to last 1 s. Looping clips
    // and pitch 0 do not end by themselves.
    struct Case {
        const char* clip;
        float pitch;
        bool loop;
        double at;
        bool playing;
    } cases[] = {
        {"Beep", 1, false, 0.9, true},    {"Beep", 1, false, 1.1, false},
        {"Beep", 2, false, 0.4, true},    {"Beep", 2, false, 0.6, false},
        {"Long", 0.5f, false, 3.9, true}, {"Long", 0.5f, false, 4.1, false},
        {"Long", -1, false, 1.9, true},   {"Long", -1, false, 2.1, false},
        {"Beep", 1, true, 5.5, true},     {"Beep", 0, false, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " pitch " + std::to_string(c.pitch) + " at " +
                     std::to_string(c.at));
        source.clip = c.clip;
        source.pitch = c.pitch;
        source.loop = c.loop;
        source.Play();
        EXPECT_TRUE(source.isPlaying());
        world.runFor(c.at);
        EXPECT_EQ(source.isPlaying(), c.playing);
        source.Stop();
    }
}

TEST_F(AudioSourceTest, PauseAndTimeScaleHoldTheClip) {
    source.clip = "Beep";
    source.Play();
    world.runFor(0.5);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    world.runFor(2);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    // The two seconds spent paused do not count; the tolerance leaves room for whole frame steps.
    EXPECT_NEAR(source.time(), 0.5f, 0.02f);

    world.setTimeScale(0);
    world.runFor(2);
    EXPECT_TRUE(source.isPlaying());
    AudioListener::pause = true;
    world.setTimeScale(1);
    world.runFor(2);
    EXPECT_TRUE(source.isPlaying());
    AudioListener::pause = false;
    // Only 0.5 s has been played so far, as neither the stopped clock nor the listener pause used
    // up any of the clip. Another 0.6 s makes 1.1 s, past its one second.
    world.runFor(0.6);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayAlongsideAndStopWithTheSource) {
    EXPECT_FALSE(source.isPlaying());
    source.Play();  // No clip: nothing plays.
    EXPECT_FALSE(source.isPlaying());
    AudioClips::setLength("Button", 0.25f);
    source.PlayOneShot("Button", 0.5f);
    source.PlayOneShot("TaskComplete");
    EXPECT_TRUE(source.isPlaying());
    world.runFor(0.5);
    // Button ended after 0.25 s, while TaskComplete, with no length set, runs for 1 s and is gone
    // at 1.1 s.
    EXPECT_EQ(source.oneShotCount(), 1u);
    world.runFor(0.6);
    EXPECT_FALSE(source.isPlaying());
    source.PlayOneShot("Button");
    source.gameObject().setActive(false);
    // Deactivating the object cuts the one-shot off at once, with no frame in between.
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeIsClassWideAndRegistered) {
    const TypeInfo* listener = Registry::get().find("AudioListener");
    ASSERT_NE(listener, nullptr);
    const StaticFieldInfo* volume = listener->staticField("volume");
    ASSERT_NE(volume, nullptr);
    // Writing through the registry must change the real static, not a copy.
    ASSERT_TRUE(volume->set(Value(0.0)));
    EXPECT_EQ(AudioListener::volume, 0);
    source.volume = 0.8f;
    EXPECT_EQ(source.effectiveVolume(), 0);
    AudioListener::volume = 0.5f;
    // The two volumes multiply: 0.8 * 0.5 = 0.4. Mute then forces zero whatever they are.
    EXPECT_FLOAT_EQ(source.effectiveVolume(), 0.4f);
    source.mute = true;
    EXPECT_EQ(source.effectiveVolume(), 0);
    EXPECT_EQ(listener->staticField("pause")->get(), Value(false));
    AudioListener::volume = 1;
}

TEST(AudioSceneTest, PlayOnAwakeStartsAnAuthoredSource) {
    World world;
    const std::string text = R"({"objects": [
        {"name": "Background Music", "components": [{"type": "AudioSource", "fields": {
            "clip": "Theme", "loop": true, "priority": 150, "volume": 0.3, "spatialBlend": 0}}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "fields": {
            "clip": "Theme", "playOnAwake": false}}, {"type": "AudioListener"}]}]})";
    auto roots = test::loadSceneText(world, text);
    ASSERT_EQ(roots.size(), 2u);
    auto* music = roots[0]->getComponent<AudioSource>();
    auto* quiet = roots[1]->getComponent<AudioSource>();
    EXPECT_EQ(music->priority, 150);
    // The scene text leaves playOnAwake out for this source, so its default must start it, while
    // the second source turns it off.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    world.runFor(3);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(quiet->call("Play"));
    EXPECT_TRUE(quiet->isPlaying());
}

}  // namespace
}  // namespace fw
