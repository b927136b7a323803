#pragma once
// Test-side GIF makers: an encoder written directly on giflib's EGif calls (independent of the
// kit's writer) and a byte-level assembler for files giflib would never write. Any giflib error
// aborts the test binary.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace fw::test {

using Rgb = std::array<uint8_t, 3>;

struct GifFixtureFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> indices;  // width x height, top row first.
    std::vector<Rgb> palette;      // Local palette (power-of-two size); empty: the global one.
    int delay = 10;                // Hundredths of a second.
    int transparent = -1;
    int disposal = 0;
    bool interlace = false;
    bool control = true;  // Writes a graphic control extension.
};

struct GifFixture {
    int width = 0, height = 0;
    std::vector<Rgb> palette;  // Global palette (power-of-two size); empty: none.
    int background = 0;
    int loop = -1;  // NETSCAPE2.0 loop count; -1: no extension.
    std::vector<GifFixtureFrame> frames;
};

std::vector<uint8_t> writeGif(const GifFixture& fixture);

// A frame filled with one index.
GifFixtureFrame solidFrame(int left, int top, int width, int height, uint8_t index);

// LZW data of `indices` as literal codes (with a clear code before each run of literals that
// would widen the codes), in sub-blocks with the terminator; no code-size byte.
std::vector<uint8_t> lzwLiterals(int codeSize, std::span<const uint8_t> indices);

struct RawFrame {
    int left = 0, top = 0, width = 1, height = 1;
    uint8_t flags = 0;               // Descriptor flags (local table, interlace, size).
    std::vector<uint8_t> local;      // Local table bytes, as many as the flags say.
    uint8_t codeSize = 2;            // The LZW minimum code size byte.
    std::vector<uint8_t> data;       // What follows the code-size byte (e.g. lzwLiterals).
    std::vector<uint8_t> extension;  // Bytes written before the descriptor (e.g. a GCE).
};
// "GIF89a", the screen descriptor (a global table of 2^globalBits black-and-white entries, none
// for 0), the frames, and the trailer when asked.
std::vector<uint8_t> assembleGif(int width, int height, int globalBits,
                                 const std::vector<RawFrame>& frames, bool trailer = true);

}  // namespace fw::test
