/*
 * Computes an element's rectangle from its parent's, and the sizes that the computation needs.
 * layoutRect first asks the parent's layout group; failing that it places the element by raw
 * anchors or by preset and margins, taking fitted sizes from layoutSizes. Width is settled before
 * height throughout, because wrapped text needs its width to know its height. Results are in
 * canvas units, and only text is measured in screen pixels and scaled back.
 */
#include "platform/core/ui/layout.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/layout_element.h"
#include "platform/core/ui/layout_group.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/text.h"
#include "platform/core/ui/text_fit.h"
#include "platform/core/ui/text_metrics.h"

namespace fw {

namespace {

template <class T>
const T* enabledOn(const GameObject& o) {
    // The cast also matches derived types, so asking for LayoutGroup finds whichever concrete
    // group comes first. Only the component's own switch is tested, not whether its object is
    // active.
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<const T*>(c.get()); t && t->enabled()) return t;
    return nullptr;
}

// Returns the parent's group, or null when the element is switched off, opts out through
// ignoreLayout or has no such group above it.
const LayoutGroup* groupLaying(const RectTransform& rt) {
    const Transform* parent = rt.transform().parent();
    if (!parent || !rt.gameObject().activeSelf()) return nullptr;
    if (const LayoutElement* e = enabledOn<LayoutElement>(rt.gameObject()); e && e->ignoreLayout)
        return nullptr;
    return enabledOn<LayoutGroup>(parent->gameObject());
}

LayoutSizes textSizes(const Text& text, float width, float scale) {
    bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    std::string shown = text.richText ? stripRichText(text.text) : text.text;
    constexpr float kUnbounded = 1e9f;
    // The scale turns canvas units into pixels for measuring, and the results are divided by it
    // below.
    Vec2 oneLine = fitAt(shown, text.fontSize, bold, false, {kUnbounded, kUnbounded}, scale).size;
    Vec2 wrapped =
        width > 0 && text.wrap
            ? fitAt(shown, text.fontSize, bold, true, {width * scale, kUnbounded}, scale).size
            : oneLine;
    LayoutSizes s;
    s.preferred = {oneLine.x / scale, wrapped.y / scale};
    // A best-fit text shrinks to its minimum size; otherwise it needs its whole block.
    if (text.bestFit && text.fontSize > 0) {
        // With a minimum of 10 and a font size of 40, k is 0.25, so a preferred 200 x 48 gives a
        // minimum of 50 x 12. The cap at 1 below keeps a larger minimum font from raising it over
        // the preferred size.
        float k = float(std::max(1, text.minFontSize)) / float(text.fontSize);
        s.min = {s.preferred.x * std::min(1.0f, k), s.preferred.y * std::min(1.0f, k)};
    } else {
        // Wrapping text may be squeezed to any width, but its height stays that of the block
        // measured at the given width.
        s.min = {text.wrap ? 0 : s.preferred.x, s.preferred.y};
    }
    return s;
}

float fitted(FitMode mode, float min, float preferred, float authored) {
    switch (mode) {
        case FitMode::MinSize:
            return min;
        case FitMode::PreferredSize:
            return preferred;
        case FitMode::Unconstrained:
            break;
    }
    return authored;
}

// One axis of an anchored placement: the low edge and the size inside [lo, lo + length].
struct Span {
    float start, size;
};

Span placeAxis(AxisAnchor a, float lo, float length, float marginLo, float marginHi, float shift,
               float size, bool sizeFitted) {
    // Take lo 0, length 100, margins 10 and 20 and size 30: the inner range is 10 to 80, so the
    // element starts at 10 at the low edge, 50 at the high edge and 30 in the middle.
    float inLo = lo + marginLo, inHi = lo + length - marginHi;
    if (a.stretch && !sizeFitted) return {inLo + shift, inHi - inLo};
    // A fitted size overrules stretching, and the element is then centred between its margins.
    if (a.stretch) a.at = 0.5f;
    float start = a.at <= 0 ? inLo : a.at >= 1 ? inHi - size : (inLo + inHi) * 0.5f - size * 0.5f;
    return {start + shift, size};
}

}  // namespace

float canvasScaleOf(const GameObject& o) {
    const Canvas* c = Canvas::rootOf(o);
    return c ? c->scaleFactor() : 1;
}

LayoutSizes layoutSizes(const RectTransform& rt, float width) {
    const GameObject& o = rt.gameObject();
    LayoutSizes s;
    if (const LayoutGroup* g = enabledOn<LayoutGroup>(o)) {
        s.min = g->minSize(width);
        s.preferred = g->preferredSize(width);
    } else if (const Text* t = enabledOn<Text>(o)) {
        s = textSizes(*t, width, canvasScaleOf(o));
    } else {
        s.min = {0, 0};
        s.preferred = {std::max(0.0f, rt.sizeDelta.x), std::max(0.0f, rt.sizeDelta.y)};
    }
    if (const LayoutElement* e = enabledOn<LayoutElement>(o)) {
        // A negative override means unset, so 0 is a real value that replaces the measured one.
        if (e->minWidth >= 0) s.min.x = e->minWidth;
        if (e->minHeight >= 0) s.min.y = e->minHeight;
        if (e->preferredWidth >= 0) s.preferred.x = e->preferredWidth;
        if (e->preferredHeight >= 0) s.preferred.y = e->preferredHeight;
        s.flexible = {std::max(0.0f, e->flexibleWidth), std::max(0.0f, e->flexibleHeight)};
    }
    // This comes after the overrides, so a minimum of 120 lifts a preferred 100 to 120.
    s.preferred.x = std::max(s.preferred.x, s.min.x);
    s.preferred.y = std::max(s.preferred.y, s.min.y);
    return s;
}

Rect layoutRect(const RectTransform& rt, const Rect& p) {
    if (const LayoutGroup* g = groupLaying(rt)) {
        auto kids = g->children();
        // arrange() is read by the index found in children(), so both must keep the same order. An
        // element not in that list falls through to its anchors.
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (kids[i] == &rt) return g->arrange(p)[i];
    }
    const ContentSizeFitter* fit = enabledOn<ContentSizeFitter>(rt.gameObject());
    bool fitX = fit && fit->horizontalFit != FitMode::Unconstrained;
    bool fitY = fit && fit->verticalFit != FitMode::Unconstrained;

    if (rt.anchor == AnchorPreset::None) {
        Vec2 aMin{p.x + rt.anchorMin.x * p.width, p.y + rt.anchorMin.y * p.height};
        Vec2 aMax{p.x + rt.anchorMax.x * p.width, p.y + rt.anchorMax.y * p.height};
        Vec2 size = (aMax - aMin) + rt.sizeDelta;
        if (fitX) {
            // The width is not known yet, so -1 asks for the unwrapped one; the height query below
            // passes the width just found.
            LayoutSizes s = layoutSizes(rt, -1);
            size.x = fitted(fit->horizontalFit, s.min.x, s.preferred.x, size.x);
        }
        if (fitY) {
            LayoutSizes s = layoutSizes(rt, size.x);
            size.y = fitted(fit->verticalFit, s.min.y, s.preferred.y, size.y);
        }
        // For a parent 200 wide at 0, anchors 0 and 1, a size delta of -20 and pivot 0.5, the
        // width is 180, the pivot lands at 100 and the left edge at 10.
        Vec2 pivotAt{lerpf(aMin.x, aMax.x, rt.pivot.x) + rt.anchoredPosition.x,
                     lerpf(aMin.y, aMax.y, rt.pivot.y) + rt.anchoredPosition.y};
        return {pivotAt.x - rt.pivot.x * size.x, pivotAt.y - rt.pivot.y * size.y, size.x, size.y};
    }

    const Margins& m = rt.margins;
    Vec2 size = rt.sizeDelta;
    if (fitX) {
        LayoutSizes s = layoutSizes(rt, -1);
        size.x = fitted(fit->horizontalFit, s.min.x, s.preferred.x, size.x);
    }
    Span x = placeAxis(horizontalAnchor(rt.anchor), p.x, p.width, m.left, m.right,
                       rt.anchoredPosition.x, size.x, fitX);
    if (fitY) {
        LayoutSizes s = layoutSizes(rt, x.size);
        size.y = fitted(fit->verticalFit, s.min.y, s.preferred.y, size.y);
    }
    // The low edge of this axis is the bottom, so the bottom margin goes first.
    Span y = placeAxis(verticalAnchor(rt.anchor), p.y, p.height, m.bottom, m.top,
                       rt.anchoredPosition.y, size.y, fitY);
    return {x.start, y.start, x.size, y.size};
}

}  // namespace fw
