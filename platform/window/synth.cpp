#include "platform/window/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace fw::window {

float clipFrequency(std::string_view clip, float pitch) {
    // Pentatonic steps from A4 over two octaves.
    static constexpr std::array<int, 10> steps{0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    std::uint32_t h = 2166136261u;
    for (char c : clip) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    int semitones = steps[h % steps.size()];
    float base = 440.0f * std::pow(2.0f, float(semitones) / 12.0f);
    return base * std::max(0.1f, std::fabs(pitch));
}

std::vector<std::int16_t> synthTone(float frequency, float seconds, int rate) {
    std::size_t n = static_cast<std::size_t>(std::max(0.0f, seconds) * float(rate));
    std::vector<std::int16_t> out(n);
    const float attack = 0.005f * float(rate);
    for (std::size_t i = 0; i < n; ++i) {
        float t = float(i) / float(rate);
        float env = std::min(1.0f, float(i) / attack) * (1.0f - float(i) / float(n));
        float w = std::sin(2 * std::numbers::pi_v<float> * frequency * t) +
                  0.3f * std::sin(4 * std::numbers::pi_v<float> * frequency * t);
        out[i] = static_cast<std::int16_t>(std::lround(w / 1.3f * env * env * 9000.0f));
    }
    return out;
}

std::vector<std::int16_t> synthMusic(float root, float seconds, int rate) {
    static constexpr std::array<float, 8> chord{1.0f, 1.25f, 1.5f,   2.0f,
                                                1.5f, 1.25f, 1.122f, 1.335f};
    std::size_t n = static_cast<std::size_t>(std::max(0.0f, seconds) * float(rate));
    std::vector<std::int16_t> out(n, 0);
    const std::size_t noteLength = static_cast<std::size_t>(0.25f * float(rate));
    for (std::size_t start = 0, k = 0; start < n; start += noteLength, ++k) {
        auto note = synthTone(root * chord[k % chord.size()], 0.5f, rate);
        for (std::size_t i = 0; i < note.size() && start + i < n; ++i)
            out[start + i] = static_cast<std::int16_t>(
                std::clamp(int(out[start + i]) + int(note[i]) / 3, -32768, 32767));
    }
    // Fade the last note out so the loop joins without a step.
    std::size_t fade = std::min(n, noteLength);
    for (std::size_t i = 0; i < fade; ++i)
        out[n - 1 - i] = static_cast<std::int16_t>(float(out[n - 1 - i]) * float(i) / float(fade));
    return out;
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
