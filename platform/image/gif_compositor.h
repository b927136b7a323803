#pragma once
// The part of GIF decoding giflib leaves to its callers: placing a frame's rows of palette
// indices on the logical screen (clipped to it), with the transparent index, and the interlaced
// row order. Internal to the decoder.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image/texture.h"

namespace fw::gif_detail {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The part of `frame` inside a `screenW` x `screenH` screen (possibly empty).
Rect clipToScreen(Rect frame, int screenW, int screenH);

// The frame row (0 = its top) that the `stored`-th row of a frame `height` rows tall holds;
// interlaced frames store rows in four passes (every 8th from 0, every 8th from 4, every 4th
// from 2, every 2nd from 1).
int interlacedRow(int stored, int height);

// One frame's drawing: palette as RGBA8 (alpha 255), the transparent index or -1.
struct FramePaint {
    Rect frame;  // Unclipped, as the file gives it.
    std::span<const Rgba8> palette;
    int transparent = -1;
};

// Draws frame row `row` (0 = the frame's top) of `indices` (frame width entries) on `canvas`
// (screenW x screenH RGBA8). Returns false, drawing nothing, when an index other than the
// transparent one is past the palette.
bool drawRow(std::span<uint8_t> canvas, int screenW, int screenH, const FramePaint& paint, int row,
             std::span<const uint8_t> indices);

}  // namespace fw::gif_detail
