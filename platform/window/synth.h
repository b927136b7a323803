#pragma once
// Sounds made by our own code for clips the content does not ship. A clip's name picks the
// character of its sound, so each named sound of the game is recognisable without a file:
// a click for buttons, a chime for a finished task, a typewriter tick for typing, a clunk for
// hitching an implement, a whoosh for lowering or raising it, a crunch of soil for worked
// ground, a fanfare for a won level, a falling figure for a lost one, a jingle for coins, an
// engine hum for engines, and music for other looping clips. Names that match nothing get a
// short tone whose note is picked by the name. Mono 16-bit samples, wrapped as WAV files for
// the mixer. Written by hand: the game needs a handful of short procedural sounds, and no
// packaged library makes game sound effects from a description.

#include <cstdint>
#include <string_view>
#include <vector>

namespace fw::window {

inline constexpr int kSynthRate = 22050;

enum class SynthKind {
    Tone,
    Click,
    Chime,
    Tick,
    Clunk,
    Whoosh,
    Crunch,
    Fanfare,
    Fall,
    Jingle,
    Engine,
    Music,
};

// The character a clip name gets (by words in the name, any case); a looping clip that names
// no engine is music.
SynthKind synthKind(std::string_view clip, bool loop);

// The sound for a clip: its kind's sound, shifted by `pitch` (|pitch|, at least 0.1). Engines
// and music loop without a step at the join; the other kinds start and end silent.
std::vector<std::int16_t> synthClip(std::string_view clip, bool loop, float pitch,
                                    int rate = kSynthRate);

// The note a clip name plays, in Hz, times `pitch` (|pitch|, at least 0.1).
float clipFrequency(std::string_view clip, float pitch);

// A tone of `seconds` at `frequency` with a quick attack and a decay to silence at its end.
std::vector<std::int16_t> synthTone(float frequency, float seconds, int rate = kSynthRate);

// A looping tune of `seconds` (bass and arpeggio over a four-chord progression) rooted at
// `root` Hz; starts and ends silent so the loop has no click.
std::vector<std::int16_t> synthMusic(float root, float seconds, int rate = kSynthRate);

// A loop of about `seconds` of engine hum with its firing rate at `frequency` Hz; a whole
// number of firing cycles, so it repeats without a step.
std::vector<std::int16_t> synthEngine(float frequency, float seconds, int rate = kSynthRate);

// A complete mono 16-bit PCM WAV file of the samples.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate = kSynthRate);

}  // namespace fw::window
