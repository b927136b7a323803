/*
 * Checks the path from audio sources to output calls, and from clip names to samples. The mirror
 * tests change a source in a World, advance frames, let the mirror turn the new state into output
 * calls, and compare those calls as text, in exact order. Reading the record also empties it, so
 * an expectation covers only what came after the previous read. The synth tests need no world:
 * they judge the samples by peak, by zero crossings and by the jumps between neighbours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/audio/audio_clips.h"
#include "platform/core/audio/audio_listener.h"
#include "platform/core/audio/audio_source.h"
#include "platform/core/class_state.h"
#include "platform/window/sound_mirror.h"
#include "platform/window/synth.h"
#include "tests/platform/window/window_fixture.h"

namespace fw::window {
namespace {

// Records what the mirror asks for, one line per call.
class RecordingOutput final : public SoundOutput {
  public:
    // The fourth argument is left out of the record, so a start line shows the volume alone and a
    // source's pitch cannot be checked through it.
    int start(const std::string& clip, bool loop, float volume, float) override {
        calls.push_back("start " + clip + (loop ? " loop" : "") + " " + level(volume));
        // Voice numbers count up from 0 and are not reused, so a restarted clip shows up under a
        // new number.
        return next++;
    }
    void stop(int voice) override { calls.push_back("stop " + std::to_string(voice)); }
    void setVolume(int voice, float volume) override {
        calls.push_back("volume " + std::to_string(voice) + " " + level(volume));
    }
    void setPitch(int voice, float pitch) override {
        calls.push_back("pitch " + std::to_string(voice) + " " + level(pitch));
    }
    // Returns no voice number, so nothing recorded later can refer to a one-shot.
    void oneShot(const std::string& clip, float volume, float pitch) override {
        calls.push_back("shot " + clip + " " + level(volume) + " " + level(pitch));
    }
    void pauseAll(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }

    // Leaves the list empty but keeps the voice counter, so numbering runs on through the whole
    // test.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

  private:
    // Whole percents make the records stable to compare: 0.5 reads as 50. Rounding keeps a float
    // just under a whole percent from reading one lower.
    static std::string level(float v) { return std::to_string(int(std::lround(v * 100))); }
    std::vector<std::string> calls;
    int next = 0;
};

class SoundMirrorTest : public ::testing::Test {
  protected:
    // Static members such as AudioListener::volume outlive a World, so the class state is restored
    // on both sides of a test.
    SoundMirrorTest() { restoreClassState(); }
    ~SoundMirrorTest() override { restoreClassState(); }
    // The object stays inactive while the fields are set, so the source first becomes active with
    // its clip, loop flag and playOnAwake = false in place. It is then silent until the test calls
    // Play. The world owns the source; the reference is only borrowed.
    AudioSource& source(const std::string& name, const std::string& clip, bool loop) {
        GameObject& o = world.createObject(name);
        o.setActive(false);
        auto& s = o.addComponent<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        s.playOnAwake = false;
        o.setActive(true);
        return s;
    }
    // The world moves first, so the mirror sees the state that frame produced. The calls of all
    // the frames come back as one list: an empty result from step(5) means that none of the five
    // asked for anything.
    std::vector<std::string> step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.frame();
            mirror.update(world, out);
        }
        return out.take();
    }
    using Calls = std::vector<std::string>;

    World world;
    RecordingOutput out;
    SoundMirror mirror;
};

TEST_F(SoundMirrorTest, VoicesFollowPlayStopAndTheListener) {
    AudioSource& music = source("Background Music", "theme", true);
    EXPECT_EQ(step(), Calls{});
    music.Play();
    EXPECT_EQ(step(), (Calls{"start theme loop 100"}));
    EXPECT_EQ(step(5), Calls{}) << "a playing clip is left alone";
    music.volume = 0.5f;
    EXPECT_EQ(step(), (Calls{"volume 0 50"}));
    // A voice's level is the source's volume times the listener's: 0.5 x 0 gives 0, and 0.5 x 1
    // gives 50 again below. The muted voice is kept rather than stopped, so the music does not
    // start over when the sound returns.
    AudioListener::volume = 0;  // the sound switch
    EXPECT_EQ(step(), (Calls{"volume 0 0"}));
    AudioListener::volume = 1;
    AudioListener::pause = true;
    // Both listener changes arrive in one update. The pause goes out first, and the volume is
    // still brought up to date while paused.
    EXPECT_EQ(step(), (Calls{"pause", "volume 0 50"}));
    AudioListener::pause = false;
    music.Stop();
    EXPECT_EQ(step(), (Calls{"resume", "stop 0"}));
}

TEST_F(SoundMirrorTest, OneShotsSoundOnceAndRestartsReplay) {
    AudioSource& sfx = source("Effects", "click", false);
    sfx.PlayOneShot("Button");
    sfx.PlayOneShot("Button");
    EXPECT_EQ(step(), (Calls{"shot Button 100 100", "shot Button 100 100"}))
        << "one-shots alone do not start the clip";
    EXPECT_EQ(step(), Calls{});
    sfx.Play();
    EXPECT_EQ(step(), (Calls{"start click 100"}));
    // The result is dropped on purpose: reading it clears the record, so the next check sees only
    // the restart.
    step(10);
    sfx.Play();
    EXPECT_EQ(step(), (Calls{"stop 0", "start click 100"})) << "played again from the start";
    // Pausing one source stops its voice, while the listener's pause goes to pauseAll. The number
    // is 1 because the replay above took a new voice.
    sfx.Pause();
    EXPECT_EQ(step(), (Calls{"stop 1"}));
}

TEST_F(SoundMirrorTest, OneShotsSoundAsTheirOwnClipsEvenWhenOthersEndInTheSameFrame) {
    // A very short length makes "tick" end just as "chime" begins, the case in which counting the
    // active one-shots would miss the new one.
    AudioClips::setLength("tick", 0.01f);
    AudioSource& sfx = source("Effects", "", false);
    sfx.PlayOneShot("tick", 0.5f);
    EXPECT_EQ(step(), (Calls{"shot tick 50 100"}));
    sfx.PlayOneShot("chime");
    world.frame();  // "tick" ends in this frame while "chime" is new: the count stays the same.
    mirror.update(world, out);
    EXPECT_EQ(out.take(), (Calls{"shot chime 100 100"}));
    // Pitch 0 is sent as 100, the normal pitch, while 0.5 below goes through as 50; only the
    // stopped clock is replaced.
    sfx.pitch = 0;  // The game's clock stopped: a panel's button must still be heard.
    sfx.PlayOneShot("click");
    EXPECT_EQ(step(), (Calls{"shot click 100 100"}));
    sfx.pitch = 0.5f;
    sfx.PlayOneShot("click");
    EXPECT_EQ(step(), (Calls{"shot click 100 50"})) << "slow motion keeps its pitch";
    // Clip lengths are static too. The checks above are all EXPECTs, which do not return early, so
    // this line is reached even when one fails.
    AudioClips::clear();
}

TEST_F(SoundMirrorTest, AVoiceFollowsItsSourcesPitch) {
    AudioSource& engine = source("Tractor", "engine", true);
    engine.pitch = 0.7f;
    engine.Play();
    EXPECT_EQ(step(), (Calls{"start engine loop 100"}));
    // The running voice 0 is retuned instead of restarted. The later move from 1.3 to 1.301 is too
    // small to be passed on.
    engine.pitch = 1.3f;
    EXPECT_EQ(step(), (Calls{"pitch 0 130"}));
    engine.pitch = 1.301f;
    EXPECT_EQ(step(), Calls{}) << "no change worth a call";
}

TEST_F(SoundMirrorTest, ARemovedSourceFallsSilent) {
    AudioSource& engine = source("Tractor", "engine", true);
    engine.Play();
    step();
    world.destroy(engine.gameObject());
    EXPECT_EQ(step(), (Calls{"stop 0"}));
    // The voice must also be forgotten, not just stopped, or the mirror would keep an entry for
    // each source ever removed.
    EXPECT_EQ(mirror.voices(), 0u);
}

// Zero crossings per second tell the frequency of a tone.
double crossingsPerSecond(const std::vector<std::int16_t>& s, int rate) {
    int crossings = 0;
    // Starts at 1 because each sample is compared with the one before. Zero counts as positive, so
    // touching zero from above is no crossing.
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    // Samples over rate is the length in seconds. A plain tone crosses twice per cycle, so 440 Hz
    // gives about 880; the tests compare ratios, where that factor cancels. The vector must not be
    // empty, or this divides zero by zero.
    return crossings / (double(s.size()) / rate);
}

TEST(SynthTest, TonesHaveTheirLengthPitchAndASilentEnd) {
    auto tone = synthTone(440, 0.5f);
    ASSERT_EQ(tone.size(), std::size_t(kSynthRate / 2));
    auto peak = *std::max_element(tone.begin(), tone.end());
    EXPECT_GT(peak, 3000) << "audible";
    EXPECT_LT(std::abs(tone.back()), 50) << "decays to silence: no click at the end";
    double low = crossingsPerSecond(synthTone(clipFrequency("Button", 1), 0.5f), kSynthRate);
    double high = crossingsPerSecond(synthTone(clipFrequency("Button", 2), 0.5f), kSynthRate);
    EXPECT_NEAR(high / low, 2.0, 0.1) << "pitch 2 is an octave up";
    EXPECT_EQ(clipFrequency("Typing", 1), clipFrequency("Typing", 1));
    EXPECT_NE(clipFrequency("Button", 1), clipFrequency("TaskComplete", 1))
        << "distinct names, distinct notes";
}

TEST(SynthTest, EachNamedSoundHasItsOwnCharacter) {
    struct Case {
        const char* clip;
        bool loop;
        SynthKind kind;
    };
    // The order matters: the loop at the end compares each row with the next. Neighbours of one
    // kind, such as implement_lower and implement_raise, thus prove that the name shapes the sound
    // and not the kind alone.
    const Case cases[] = {
        {"button_click", false, SynthKind::Click},
        {"task_complete", false, SynthKind::Chime},
        {"typing_key", false, SynthKind::Tick},
        {"implement_mount", false, SynthKind::Clunk},
        {"implement_lower", false, SynthKind::Whoosh},
        {"implement_raise", false, SynthKind::Whoosh},
        {"tile_work", false, SynthKind::Crunch},
        {"level_complete", false, SynthKind::Fanfare},
        {"level_failed", false, SynthKind::Fall},
        {"coins", false, SynthKind::Jingle},
        {"Engine", true, SynthKind::Engine},
        {"gameplay_music", true, SynthKind::Music},
        {"menu_music", true, SynthKind::Music},
        {"ambience", true, SynthKind::Music},
        {"boom", false, SynthKind::Tone},
    };
    std::vector<std::vector<std::int16_t>> sounds;
    for (const Case& c : cases) {
        EXPECT_EQ(synthKind(c.clip, c.loop), c.kind) << c.clip;
        auto s = synthClip(c.clip, c.loop, 1);
        // More than a fiftieth of a second. Being an ASSERT, it also keeps an empty clip from
        // reaching back() below.
        ASSERT_GT(s.size(), std::size_t(kSynthRate / 50)) << c.clip;
        int peak = 0;
        for (std::int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 6000) << c.clip << " is too quiet";
        // Below half of the 16-bit range, so two clips peaking together still fit: 2 x 15999 is
        // 31998, under 32767.
        EXPECT_LT(peak, 16000) << c.clip << " leaves no room for the others";
        // Loops are exempt, since their last sample runs on into their first instead of into
        // silence.
        if (!c.loop) {
            EXPECT_LT(std::abs(s.back()), 200) << c.clip << " ends with a click";
        }
        sounds.push_back(std::move(s));
    }
    for (std::size_t i = 0; i + 1 < sounds.size(); ++i)
        EXPECT_NE(sounds[i], sounds[i + 1])
            << cases[i].clip << " sounds like " << cases[i + 1].clip;
}

TEST(SynthTest, TheEngineLoopsSeamlesslyAndRisesWithPitch) {
    for (float pitch : {0.7f, 1.0f, 1.6f}) {
        auto hum = synthClip("engine", true, pitch);
        ASSERT_GT(hum.size(), 100u);
        int inner = 0;  // Each firing starts with a step; the join may be no bigger.
        for (std::size_t i = 1; i < hum.size(); ++i)
            inner = std::max(inner, std::abs(int(hum[i]) - int(hum[i - 1])));
        // When the loop wraps, the last sample is followed by the first, so this difference is the
        // step heard at the join.
        EXPECT_LE(std::abs(int(hum.front()) - int(hum.back())), inner + 100)
            << "the join of the loop at pitch " << pitch;
    }
    double idle = crossingsPerSecond(synthEngine(21, 1.0f), kSynthRate);
    double fast = crossingsPerSecond(synthEngine(42, 1.0f), kSynthRate);
    EXPECT_NEAR(fast / idle, 2.0, 0.25) << "twice the firing rate, twice as high";
}

TEST(SynthTest, MusicLoopsWithoutAStepAndWavFilesAreWellFormed) {
    auto music = synthMusic(220, 4.0f);
    ASSERT_EQ(music.size(), std::size_t(4 * kSynthRate));
    // With both ends within 49 of zero, the step at the wrap is at most 98.
    EXPECT_LT(std::abs(music.front()), 50);
    EXPECT_LT(std::abs(music.back()), 50);
    // Three 16-bit samples take 6 bytes after a 44-byte header.
    auto wav = wavFile({1, -2, 3});
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    // 50 - 8 = 42. Sizes are stored low byte first, so for such a small file one byte holds the
    // whole value.
    EXPECT_EQ(wav[4], 42) << "RIFF size: the file less eight bytes";
    EXPECT_EQ(wav[40], 6) << "data size";
    // The samples start at byte 44 and the first fills 44 and 45, so -2, or 0xfffe, lies at 46 and
    // 47.
    EXPECT_EQ(wav[46], 0xfe) << "-2 little-endian";
    EXPECT_EQ(wav[47], 0xff);
}

}  // namespace
}  // namespace fw::window
