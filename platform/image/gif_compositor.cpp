/*
 * Pure functions that place palette-index rows on an RGBA8 canvas, keeping no state between calls.
 * The decoder maps each stored row through interlacedRow when the frame is interlaced, then hands
 * it to drawRow, which clips with clipToScreen, checks the indices and copies colours. Pixels with
 * the transparent index leave the canvas as it was, so earlier frames show through.
 */
#include "platform/image/gif_compositor.h"

#include <algorithm>
#include <cstring>

namespace fw::gif_detail {

Rect clipToScreen(Rect frame, int screenW, int screenH) {
    const int x0 = std::clamp(frame.left, 0, screenW);
    const int y0 = std::clamp(frame.top, 0, screenH);
    // The sum is widened to long long so it cannot overflow int, and the lower bound x0 keeps the
    // width from going negative: left -5, width 3 gives x0 = x1 = 0, an empty rectangle.
    const int x1 = int(std::clamp<long long>(0LL + frame.left + frame.width, x0, screenW));
    const int y1 = int(std::clamp<long long>(0LL + frame.top + frame.height, y0, screenH));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Each pass's row count is subtracted until `stored` falls inside one. With height 10 the passes
// hold 2, 1, 2 and 5 rows, so stored row 4 becomes 1 in the third pass: frame row 6.
int interlacedRow(int stored, int height) {
    const int pass1 = (height + 7) / 8;
    if (stored < pass1) return stored * 8;
    stored -= pass1;
    const int pass2 = (height + 3) / 8;
    if (stored < pass2) return 4 + stored * 8;
    stored -= pass2;
    const int pass3 = (height + 1) / 4;
    if (stored < pass3) return 2 + stored * 4;
    stored -= pass3;
    return 1 + stored * 2;
}

bool drawRow(std::span<uint8_t> canvas, int screenW, int screenH, const FramePaint& paint, int row,
             std::span<const uint8_t> indices) {
    const std::size_t colours = paint.palette.size();
    const int transparent = paint.transparent;
    // The transparent index may lie past the palette, as its colour is never looked up.
    auto valid = [&](uint8_t index) { return index < colours || index == transparent; };
    const int y = paint.frame.top + row;
    const Rect clip = clipToScreen(paint.frame, screenW, screenH);
    const bool visible = y >= 0 && y < screenH && !clip.empty();
    const int skip = visible ? clip.left - paint.frame.left : 0;
    const int drawn = visible ? clip.width : 0;
    // Checked over the whole row, clipped part included, so a damaged file fails the same way
    // wherever its frame lies; no byte can be past a palette of 256 colours.
    if (colours < 256)
        for (uint8_t index : indices)
            if (!valid(index)) return false;
    // Leaving here keeps an off-screen y out of the address computed next.
    if (drawn == 0) return true;
    uint8_t* out =
        canvas.data() + (std::size_t(y) * std::size_t(screenW) + std::size_t(clip.left)) * 4;
    const uint8_t* in = indices.data() + skip;
    const Rgba8* palette = paint.palette.data();
    if (transparent < 0) {
        for (int x = 0; x < drawn; ++x, out += 4) std::memcpy(out, &palette[in[x]], 4);
    } else {
        // Changed-rectangle frames are mostly the transparent index: skip it 8 pixels at a time.
        const uint64_t allTransparent = 0x0101010101010101ULL * uint64_t(transparent);
        int x = 0;
        while (x < drawn) {
            if (x + 8 <= drawn) {
                uint64_t eight;
                std::memcpy(&eight, in + x, 8);
                if (eight == allTransparent) {
                    x += 8;
                    continue;
                }
            }
            // A mixed group, or a tail under 8 pixels, goes pixel by pixel.
            const int end = std::min(x + 8, drawn);
            for (; x < end; ++x)
                if (in[x] != transparent) std::memcpy(out + std::size_t(x) * 4, &palette[in[x]], 4);
        }
    }
    return true;
}

}  // namespace fw::gif_detail
