// The game's sound end to end: a scripted level run in the window (offscreen video driver)
// with SDL's disk audio driver writing everything the mixer outputs to a file, and the
// mixer's sound log telling where in that file each sound was asked for.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct LogLine {
    std::uint64_t frame = 0;
    std::string what;  // start, shot, volume, pitch
    std::string clip;
    float value = 0;
};

struct Capture {
    int rate = 0;
    int channels = 0;
    std::vector<LogLine> log;
    std::vector<std::int16_t> samples;  // Interleaved.
    int status = -1;

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    // The loudest sample of frames [from, from + count).
    int peak(std::uint64_t from, std::uint64_t count) const {
        int top = 0;
        std::uint64_t end = std::min<std::uint64_t>(frames(), from + count);
        for (std::uint64_t f = from; f < end; ++f)
            for (int c = 0; c < channels; ++c)
                top = std::max(top, std::abs(int(samples[f * channels + c])));
        return top;
    }
};

Capture capture(const std::string& script) {
    Capture cap;
    fs::path dir = fs::temp_directory_path() / ("fw-sound-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string raw = (dir / "out.raw").string(), log = (dir / "sounds.txt").string();

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("SDL_", 0) != 0 && v.rfind("DISPLAY=", 0) != 0 &&
            v.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.push_back(v);
    }
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=disk");
    env.push_back("SDL_DISKAUDIOFILE=" + raw);
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{FW_FIELDWORK_BINARY, "--offline", "--quiet", "--script", script,
                                  "--sound-log",       log};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return cap;
    int status = 0;
    waitpid(pid, &status, 0);
    cap.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::ifstream in(log);
    std::string word;
    in >> word >> cap.rate >> word >> cap.channels;
    LogLine l;
    while (in >> l.frame >> l.what >> l.clip >> l.value) cap.log.push_back(l);
    std::ifstream pcm(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(pcm)), {});
    cap.samples.resize(bytes.size() / 2);
    std::copy_n(bytes.data(), cap.samples.size() * 2, reinterpret_cast<char*>(cap.samples.data()));
    fs::remove_all(dir);
    return cap;
}

constexpr int kSilent = 8;  // Peak, in steps of 16-bit full scale: under -72 dBFS.

// Where the second, muted play of the level starts: its music is started at volume 0.
std::uint64_t muteFrame(const Capture& cap) {
    for (const LogLine& l : cap.log)
        if (l.what == "start" && l.clip == "gameplay_music" && l.value == 0) return l.frame;
    return cap.frames();
}

void TheRunWritesItsSoundsAndTheirLog(const Capture& cap) {
    SCOPED_TRACE("TheRunWritesItsSoundsAndTheirLog");
    EXPECT_GT(cap.frames(), std::size_t(cap.rate) * 20) << "the capture is shorter than the run";
    std::set<std::string> heard;
    for (const LogLine& l : cap.log)
        if (l.what != "pitch" && l.value > 0) heard.insert(l.clip);
    for (const char* clip : {"gameplay_music", "engine", "button_click", "typing_key",
                             "task_complete", "implement_mount", "implement_lower", "tile_work",
                             "level_complete", "level_failed", "coins"})
        EXPECT_TRUE(heard.count(clip)) << clip << " is never played";
}

void EachSoundIsHeardInTheTenthOfASecondAfterIt(const Capture& cap) {
    SCOPED_TRACE("EachSoundIsHeardInTheTenthOfASecondAfterIt");
    const std::uint64_t window = std::uint64_t(cap.rate) / 10;
    int checked = 0;
    for (const LogLine& l : cap.log) {
        if (l.what == "volume" || l.value <= 0 || l.frame >= muteFrame(cap)) continue;
        if (l.frame + window > cap.frames()) continue;  // The run ended with it.
        EXPECT_GT(cap.peak(l.frame, window), 30 * kSilent)
            << l.what << " " << l.clip << " at frame " << l.frame << " is silent";
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

// An effect must stand out from the music and the engine under it: the tenth of a second after
// it peaks higher than the tenth of a second before it, for each one-shot that follows no other
// for a second (the longest ring out). Peaks, not energy: a key tick is loud for a few
// milliseconds only, and where the mixer starts a sound within its output buffer moves with the
// machine's load, so an energy window of a few dozen milliseconds may see only its tail.
void EffectsStandOutFromTheMusicAndTheEngine(const Capture& cap) {
    SCOPED_TRACE("EffectsStandOutFromTheMusicAndTheEngine");
    const std::uint64_t before = std::uint64_t(cap.rate) / 10, onset = before;
    const std::uint64_t quiet = 10 * before;
    std::uint64_t lastShot = 0;
    std::set<std::string> compared;
    for (const LogLine& l : cap.log) {
        if (l.what != "shot" || l.value <= 0 || l.frame >= muteFrame(cap)) continue;
        if (l.frame > quiet && l.frame - lastShot > quiet && l.frame + before <= cap.frames()) {
            EXPECT_GT(cap.peak(l.frame, onset), 1.2 * cap.peak(l.frame - before, before))
                << l.clip << " at frame " << l.frame << " is drowned";
            compared.insert(l.clip);
        }
        lastShot = l.frame;
    }
    EXPECT_GE(compared.size(), 3u);
}

void TheEnginePitchFollowsTheSpeed(const Capture& cap) {
    SCOPED_TRACE("TheEnginePitchFollowsTheSpeed");
    float low = 10, high = 0;
    for (const LogLine& l : cap.log) {
        if (l.what != "pitch" || l.clip != "engine" || l.frame >= muteFrame(cap)) continue;
        low = std::min(low, l.value);
        high = std::max(high, l.value);
    }
    EXPECT_LT(low, 0.8f) << "near idle at low speed";
    EXPECT_GT(high, 1.2f) << "well up at speed";
}

void SilenceHoldsWhileTheSoundIsSwitchedOff(const Capture& cap) {
    SCOPED_TRACE("SilenceHoldsWhileTheSoundIsSwitchedOff");
    const std::uint64_t from = muteFrame(cap);
    ASSERT_LT(from, cap.frames()) << "the muted play is missing";
    int muted = 0;
    for (const LogLine& l : cap.log) {
        if (l.frame < from) continue;
        EXPECT_FALSE((l.what == "start" || l.what == "shot") && l.value > 0)
            << l.clip << " asked for aloud while the sound is off";
        ++muted;
    }
    EXPECT_GT(muted, 5) << "the muted play drives: music, engines and their pitch changes";
    // The switch itself was thrown a little earlier, on the failed panel.
    EXPECT_LE(cap.peak(from, cap.frames() - from), kSilent);
}

// One scripted run serves every check: it lasts about forty seconds of real time.
TEST(SoundCaptureTest, AScriptedLevelIsHeardAtEachSoundAndSilentWithTheSoundOff) {
    const Capture cap = capture("tests/scenarios/window/sound_run.fws");
    ASSERT_EQ(cap.status, 0) << "the scripted run fails";
    ASSERT_GT(cap.rate, 0) << "no sound log";
    ASSERT_GT(cap.channels, 0);
    TheRunWritesItsSoundsAndTheirLog(cap);
    EachSoundIsHeardInTheTenthOfASecondAfterIt(cap);
    EffectsStandOutFromTheMusicAndTheEngine(cap);
    TheEnginePitchFollowsTheSpeed(cap);
    SilenceHoldsWhileTheSoundIsSwitchedOff(cap);
}

}  // namespace
