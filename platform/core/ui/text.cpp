/*
 * Gives the text enums their names and registers the fields of Graphic and Text under the names
 * that authored data uses. It also computes a graphic's final alpha from its own colour and the
 * canvas groups around it.
 */
#include "platform/core/ui/text.h"

#include <array>

#include "platform/core/register.h"
#include "platform/core/ui/canvas_group.h"

namespace fw {

// The argument only selects the overload. Names are placed by enumerator value, so LowerLeft,
// value 6, must stay at index 6; reorder both together.
std::span<const char* const> fwEnumNames(TextAnchor) {
    static constexpr std::array<const char*, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names;
}

std::span<const char* const> fwEnumNames(FontStyle) {
    static constexpr std::array<const char*, 4> names{"Normal", "Bold", "Italic", "BoldAndItalic"};
    return names;
}

float Graphic::effectiveAlpha() const {
    // The two multiply: a colour alpha of 0.5 under a combined group alpha of 0.5 gives 0.25.
    return color.a * CanvasGroup::alphaAt(gameObject());
}

FW_REGISTER(Graphic, "Graphic") {
    r.field("color", &Graphic::color);
    r.field("raycastTarget", &Graphic::raycastTarget);
}

FW_REGISTER(Text, "Text") {
    r.base<Graphic>();
    r.field("text", &Text::text);
    r.field("font", &Text::font);
    r.field("fontSize", &Text::fontSize);
    r.field("fontStyle", &Text::fontStyle);
    r.field("alignment", &Text::alignment);
    r.field("richText", &Text::richText);
    r.field("wrap", &Text::wrap);
    r.field("bestFit", &Text::bestFit);
    r.field("minFontSize", &Text::minFontSize);
    r.field("maxFontSize", &Text::maxFontSize);
}

}  // namespace fw
