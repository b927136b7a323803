#include "platform/window/synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace fw::window {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Peak levels, as parts of full scale: effects (the typing tick too, short as it is) about
// -8 dBFS, the engine -9 dBFS and music -7 dBFS before their sources' volumes, so that music,
// engine and an effect together stay under full scale.
constexpr float kEffectPeak = 0.4f;
constexpr float kTickPeak = 0.4f;
constexpr float kMusicPeak = 0.45f;
constexpr float kEnginePeak = 0.35f;

using Buffer = std::vector<float>;

std::size_t samplesFor(float seconds, int rate) {
    return static_cast<std::size_t>(std::max(0.0f, seconds) * float(rate));
}

float speedOf(float pitch) {
    return std::max(0.1f, std::fabs(pitch));
}

// A repeatable white noise in [-1, 1].
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) / float(1u << 23) - 1.0f;
    }

  private:
    std::uint32_t state_;
};

// Adds a decaying partial: sin at `f` Hz from `start` s, amplitude `a`, decay rate `decay` /s.
void addPartial(Buffer& b, int rate, float start, float f, float a, float decay,
                float attack = 0.003f) {
    std::size_t from = samplesFor(start, rate);
    for (std::size_t i = from; i < b.size(); ++i) {
        float t = float(i - from) / float(rate);
        float env = std::min(1.0f, t / attack) * std::exp(-decay * t);
        if (env < 1e-4f && t > attack) break;
        b[i] += a * env * std::sin(kTwoPi * f * t);
    }
}

// Scales to `peak` of full scale and fades the last few milliseconds so nothing clicks.
std::vector<std::int16_t> finish(Buffer b, float peak, int rate, bool fadeEnd = true) {
    float top = 0;
    for (float v : b) top = std::max(top, std::fabs(v));
    float gain = top > 0 ? peak * 32767.0f / top : 0;
    if (fadeEnd) {
        std::size_t fade = std::min(b.size(), samplesFor(0.01f, rate));
        for (std::size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= float(i) / float(fade);
    }
    std::vector<std::int16_t> out(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(b[i] * gain), -32767L, 32767L));
    return out;
}

// A button: a bright, very short tick over a damped body.
Buffer click(float speed, int rate) {
    Buffer b(samplesFor(0.07f, rate), 0);
    Noise n(7);
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / float(rate);
        b[i] += 0.6f * n.next() * std::exp(-900 * t);
    }
    addPartial(b, rate, 0, 1800 * speed, 0.8f, 90, 0.0005f);
    addPartial(b, rate, 0, 900 * speed, 0.5f, 60, 0.0005f);
    return b;
}

// A task done: two bell notes a fifth apart, with inharmonic overtones.
Buffer chime(float speed, int rate) {
    Buffer b(samplesFor(0.9f, rate), 0);
    for (auto [start, f] : {std::pair{0.0f, 880.0f}, std::pair{0.12f, 1318.5f}}) {
        addPartial(b, rate, start, f * speed, 1.0f, 5);
        addPartial(b, rate, start, f * 2.76f * speed, 0.35f, 9);
        addPartial(b, rate, start, f * 5.4f * speed, 0.12f, 14);
    }
    return b;
}

// A typewriter key: a short noise snap with a hard knock.
Buffer tick(float speed, int rate) {
    Buffer b(samplesFor(0.06f, rate), 0);
    Noise n(11);
    float lp = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / float(rate);
        lp += 0.5f * (n.next() - lp);
        b[i] += lp * std::exp(-90 * t);
    }
    addPartial(b, rate, 0, 2600 * speed, 0.5f, 160, 0.0003f);
    return b;
}

// Hitching an implement: a low metallic clunk followed by a rattle.
Buffer clunk(float speed, int rate) {
    Buffer b(samplesFor(0.4f, rate), 0);
    addPartial(b, rate, 0, 110 * speed, 1.0f, 14, 0.001f);
    addPartial(b, rate, 0, 317 * speed, 0.5f, 20, 0.001f);
    addPartial(b, rate, 0, 743 * speed, 0.35f, 30, 0.001f);
    addPartial(b, rate, 0.09f, 150 * speed, 0.5f, 25, 0.001f);
    addPartial(b, rate, 0.09f, 980 * speed, 0.2f, 40, 0.001f);
    Noise n(13);
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / float(rate);
        b[i] += 0.4f * n.next() * std::exp(-60 * t);
    }
    return b;
}

// Lowering or raising: filtered noise whose brightness sweeps (down when lowering, up when
// raising), swelling and fading.
Buffer whoosh(bool rising, float speed, int rate) {
    const float len = 0.45f;
    Buffer b(samplesFor(len, rate), 0);
    Noise n(17);
    float lp = 0, lp2 = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        float x = float(i) / float(b.size());
        float sweep = rising ? x : 1 - x;
        float cutoff = std::min(0.9f, (0.03f + 0.3f * sweep) * speed);
        lp += cutoff * (n.next() - lp);
        lp2 += cutoff * (lp - lp2);
        float env = std::sin(std::numbers::pi_v<float> * x);
        b[i] = lp2 * env * env;
    }
    // A hydraulic hum under the air.
    for (std::size_t i = 0; i < b.size(); ++i) {
        float x = float(i) / float(b.size());
        float f = (rising ? 90 + 60 * x : 150 - 60 * x) * speed;
        b[i] += 0.15f * std::sin(kTwoPi * f * float(i) / float(rate)) *
                std::sin(std::numbers::pi_v<float> * x);
    }
    return b;
}

// Worked ground: a crunch of soil grains, bright enough to cut through the engine's hum.
Buffer crunch(float speed, int rate) {
    Buffer b(samplesFor(0.25f, rate), 0);
    Noise n(19);
    for (int grain = 0; grain < 6; ++grain) {
        std::size_t from = samplesFor(0.03f * float(grain), rate);
        float lp = 0;
        for (std::size_t i = from; i < b.size(); ++i) {
            float t = float(i - from) / float(rate);
            float env = std::exp(-45 * t);
            if (env < 1e-3f) break;
            lp += std::min(0.9f, 0.55f * speed) * (n.next() - lp);
            b[i] += lp * env * (1.0f - 0.1f * float(grain));
        }
    }
    addPartial(b, rate, 0, 95 * speed, 0.3f, 25, 0.002f);
    return b;
}

// A rising run of notes ending on a held chord.
Buffer fanfare(float speed, int rate) {
    Buffer b(samplesFor(1.6f, rate), 0);
    const std::array<float, 4> run{523.25f, 659.25f, 783.99f, 1046.5f};
    for (std::size_t k = 0; k < run.size(); ++k) {
        float start = 0.13f * float(k);
        float decay = k + 1 == run.size() ? 2.2f : 9.0f;
        addPartial(b, rate, start, run[k] * speed, 1.0f, decay);
        addPartial(b, rate, start, run[k] * 2 * speed, 0.3f, decay * 1.5f);
    }
    for (float f : {523.25f, 659.25f, 783.99f}) addPartial(b, rate, 0.39f, f * speed, 0.5f, 2.2f);
    return b;
}

// A falling minor figure: the level is lost.
Buffer fall(float speed, int rate) {
    Buffer b(samplesFor(1.4f, rate), 0);
    const std::array<float, 4> run{392.0f, 349.23f, 311.13f, 261.63f};
    for (std::size_t k = 0; k < run.size(); ++k) {
        float start = 0.22f * float(k);
        float decay = k + 1 == run.size() ? 2.5f : 6.0f;
        addPartial(b, rate, start, run[k] * speed, 1.0f, decay, 0.01f);
        addPartial(b, rate, start, run[k] * 1.5f * speed, 0.25f, decay, 0.01f);
        addPartial(b, rate, start, run[k] * 0.5f * speed, 0.4f, decay, 0.01f);
    }
    return b;
}

// Coins: quick high metallic pings, like coins dropping on a heap.
Buffer jingle(float speed, int rate) {
    Buffer b(samplesFor(0.7f, rate), 0);
    const std::array<float, 6> f{1975.5f, 2637.0f, 2349.3f, 3136.0f, 2793.8f, 3520.0f};
    for (std::size_t k = 0; k < f.size(); ++k) {
        float start = 0.06f * float(k);
        addPartial(b, rate, start, f[k] * speed, 1.0f, 16, 0.0008f);
        addPartial(b, rate, start, f[k] * 1.51f * speed, 0.4f, 24, 0.0008f);
    }
    return b;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& s, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&s](const char* w) { return s.find(w) != std::string::npos; });
}

}  // namespace

SynthKind synthKind(std::string_view clip, bool loop) {
    const std::string n = lower(clip);
    if (has(n, {"engine", "motor"})) return SynthKind::Engine;
    if (loop || has(n, {"music", "theme"})) return SynthKind::Music;
    if (has(n, {"fail", "lost", "lose"})) return SynthKind::Fall;
    if (has(n, {"level_complete", "levelcomplete", "win", "victory", "success"}))
        return SynthKind::Fanfare;
    if (has(n, {"coin", "money", "reward", "cash"})) return SynthKind::Jingle;
    if (has(n, {"typ", "key"})) return SynthKind::Tick;
    if (has(n, {"button", "click", "tap"})) return SynthKind::Click;
    if (has(n, {"task", "chime", "complete", "done"})) return SynthKind::Chime;
    if (has(n, {"mount", "hitch", "attach", "detach", "drop"})) return SynthKind::Clunk;
    if (has(n, {"lower", "raise", "whoosh", "lift"})) return SynthKind::Whoosh;
    if (has(n, {"work", "tile", "soil", "dig", "crunch", "harvest"})) return SynthKind::Crunch;
    return SynthKind::Tone;
}

std::vector<std::int16_t> synthClip(std::string_view clip, bool loop, float pitch, int rate) {
    const float speed = speedOf(pitch);
    switch (synthKind(clip, loop)) {
        case SynthKind::Engine:
            return synthEngine(30.0f * speed, loop ? 1.0f : 0.6f, rate);
        case SynthKind::Music:
            return synthMusic(clipFrequency(clip, 1) / 4 * speed, 16.0f, rate);
        case SynthKind::Click:
            return finish(click(speed, rate), kEffectPeak, rate);
        case SynthKind::Chime:
            return finish(chime(speed, rate), kEffectPeak, rate);
        case SynthKind::Tick:
            return finish(tick(speed, rate), kTickPeak, rate);
        case SynthKind::Clunk:
            return finish(clunk(speed, rate), kEffectPeak, rate);
        case SynthKind::Whoosh:
            return finish(whoosh(lower(clip).find("raise") != std::string::npos ||
                                     lower(clip).find("lift") != std::string::npos,
                                 speed, rate),
                          kEffectPeak, rate);
        case SynthKind::Crunch:
            return finish(crunch(speed, rate), kEffectPeak, rate);
        case SynthKind::Fanfare:
            return finish(fanfare(speed, rate), kEffectPeak, rate);
        case SynthKind::Fall:
            return finish(fall(speed, rate), kEffectPeak, rate);
        case SynthKind::Jingle:
            return finish(jingle(speed, rate), kEffectPeak, rate);
        case SynthKind::Tone:
            break;
    }
    return synthTone(clipFrequency(clip, pitch), 0.18f, rate);
}

float clipFrequency(std::string_view clip, float pitch) {
    // Pentatonic steps from A4 over two octaves.
    static constexpr std::array<int, 10> steps{0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    std::uint32_t h = 2166136261u;
    for (char c : clip) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    int semitones = steps[h % steps.size()];
    float base = 440.0f * std::pow(2.0f, float(semitones) / 12.0f);
    return base * speedOf(pitch);
}

std::vector<std::int16_t> synthTone(float frequency, float seconds, int rate) {
    std::size_t n = samplesFor(seconds, rate);
    Buffer b(n);
    const float attack = 0.005f * float(rate);
    for (std::size_t i = 0; i < n; ++i) {
        float t = float(i) / float(rate);
        float env = std::min(1.0f, float(i) / attack) * (1.0f - float(i) / float(n));
        b[i] = (std::sin(kTwoPi * frequency * t) + 0.3f * std::sin(2 * kTwoPi * frequency * t)) /
               1.3f * env * env;
    }
    return finish(std::move(b), kEffectPeak, rate, false);
}

std::vector<std::int16_t> synthMusic(float root, float seconds, int rate) {
    // I - V - vi - IV, one chord a bar of four beats at 120 beats a minute.
    static constexpr std::array<std::array<float, 3>, 4> chords{{
        {1.0f, 1.25f, 1.5f},
        {1.5f, 1.875f, 2.25f},
        {1.6818f, 2.0f, 2.5227f},
        {1.3348f, 1.6818f, 2.0f},
    }};
    static constexpr std::array<int, 8> pattern{0, 1, 2, 1, 0, 2, 1, 2};
    const float beat = 0.5f;
    std::size_t n = samplesFor(seconds, rate);
    Buffer b(n, 0);
    int beats = int(seconds / beat);
    for (int k = 0; k < beats; ++k) {
        const auto& chord = chords[std::size_t(k / 4) % chords.size()];
        float start = float(k) * beat;
        // Bass on the beat, two octaves under the chord.
        addPartial(b, rate, start, root * chord[0] / 2, 0.9f, 3.5f, 0.01f);
        addPartial(b, rate, start, root * chord[0], 0.25f, 5.0f, 0.01f);
        // Arpeggio in eighths, an octave up, soft triangle-like timbre.
        for (int e = 0; e < 2; ++e) {
            float f = root * 2 * chord[std::size_t(pattern[std::size_t((2 * k + e) % 8)])];
            float t0 = start + float(e) * beat / 2;
            addPartial(b, rate, t0, f, 0.45f, 7.0f, 0.004f);
            addPartial(b, rate, t0, f * 3, 0.05f, 12.0f, 0.004f);
        }
    }
    // Fade the last beat out so the loop joins without a step.
    std::size_t fade = std::min(n, samplesFor(beat, rate));
    for (std::size_t i = 0; i < fade; ++i) b[n - 1 - i] *= float(i) / float(fade);
    return finish(std::move(b), kMusicPeak, rate, false);
}

std::vector<std::int16_t> synthEngine(float frequency, float seconds, int rate) {
    // A whole, even number of firing cycles, so the loop and its half-rate throb both join.
    float f = std::max(5.0f, frequency);
    int cycles = std::max(2, int(std::lround(seconds * f / 2)) * 2);
    std::size_t n = static_cast<std::size_t>(std::lround(float(cycles) * float(rate) / f));
    f = float(cycles) * float(rate) / float(n);
    Buffer b(n);
    for (std::size_t i = 0; i < n; ++i) {
        float phase = float(i) * f / float(rate);  // Cycles.
        float p = phase - std::floor(phase);
        // Each firing a sharp pulse that rings down; harmonics give the hum its growl.
        float pulse = std::exp(-6 * p);
        float hum = std::sin(kTwoPi * phase) + 0.6f * std::sin(kTwoPi * 2 * phase) +
                    0.35f * std::sin(kTwoPi * 3 * phase) + 0.2f * std::sin(kTwoPi * 5 * phase);
        float throb = 0.8f + 0.2f * std::sin(kTwoPi * phase / 2);
        b[i] = (0.6f * hum + 0.8f * pulse - 0.8f * 0.1654f) * throb;
    }
    return finish(std::move(b), kEnginePeak, rate, false);
}

std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&out](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(data);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace fw::window
