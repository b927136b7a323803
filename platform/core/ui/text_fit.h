#pragma once
// Text fitted to its rectangle: the lines it wraps into and the font size it is drawn at. The
// window draws exactly these lines, and the layout check and the layout's preferred sizes read
// the same result, so what is checked headless is what is drawn.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace fw {

class Text;

struct TextFit {
    int fontSize = 0;   // Chosen size, canvas units (the authored size, or the best fit).
    int pixelSize = 0;  // Drawn size in pixels.
    std::vector<std::string> lines;
    Vec2 size{};       // Pixels: the widest line and the block's height.
    bool fits = true;  // The block lies inside the box (with half a pixel to spare).
};

// Fits `text` (rich-text tags removed) into a box of `box` pixels, `scale` pixels per canvas
// unit. Best fit takes the largest size between the minimum and maximum that fits, else the
// minimum (then `fits` is false).
TextFit fitText(const Text& text, Vec2 box, float scale);

// `shown` (tags already removed) at one size, wrapped at the box's width when `wrap`;
// remembered until the metrics change.
TextFit fitAt(std::string_view shown, int fontSize, bool bold, bool wrap, Vec2 box, float scale);

// Lines of `text` at `pixelSize`: broken at line feeds and, when `width` > 0, between words so
// that no line is wider than `width` (a word wider than that is broken between characters).
std::vector<std::string> wrapLines(std::string_view text, float width, int pixelSize, bool bold);
// The size in pixels of these lines as drawn.
Vec2 linesSize(const std::vector<std::string>& lines, int pixelSize, bool bold);

// Drops remembered fits (installTextMetrics calls it).
void forgetFittedTexts();

}  // namespace fw
