#pragma once
// Short sounds made by our own code for clips the content does not ship: a tone per clip name
// (a note of a pentatonic scale picked by the name, shifted by the pitch) and, for looping
// sources, a soft arpeggio to serve as music. Mono 16-bit samples, wrapped as WAV files for
// the mixer.

#include <cstdint>
#include <string_view>
#include <vector>

namespace fw::window {

inline constexpr int kSynthRate = 22050;

// The note a clip name plays, in Hz, times `pitch` (|pitch|, at least 0.1).
float clipFrequency(std::string_view clip, float pitch);

// A tone of `seconds` at `frequency` with a quick attack and a decay to silence at its end.
std::vector<std::int16_t> synthTone(float frequency, float seconds, int rate = kSynthRate);

// A looping arpeggio of `seconds` on the chord rooted at `root` Hz; starts and ends silent so
// the loop has no click.
std::vector<std::int16_t> synthMusic(float root, float seconds, int rate = kSynthRate);

// A complete mono 16-bit PCM WAV file of the samples.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate = kSynthRate);

}  // namespace fw::window
