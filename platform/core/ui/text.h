#pragma once
// A text element. The engine's value display reads a text element as its `text`.

#include <span>
#include <string>

#include "platform/core/ui/graphic.h"

namespace fw {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
std::span<const char* const> fwEnumNames(TextAnchor);

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
std::span<const char* const> fwEnumNames(FontStyle);

class Text : public Graphic {
  public:
    std::string text;
    std::string font;  // Font asset name; empty: the default font.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;      // Lines break between words at the rectangle's width.
    bool bestFit = false;  // Drawn at the largest size in [minFontSize, maxFontSize] that fits.
    int minFontSize = 10;
    int maxFontSize = 40;
};

}  // namespace fw
