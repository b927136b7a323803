/*
 * Measures and places a row or column of children with one set of code, where vertical_ picks
 * which axis is the main one and which is the cross one. minSize and preferredSize add the
 * children up along the main axis and take the largest across it, while arrange divides a given
 * rectangle among them. These three all start from children(), so they agree on who takes part and
 * in which order. Content sizes come from layoutSizes, and results are returned rather than
 * written into the children.
 */
#include "platform/core/ui/layout_group.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/ui/layout.h"
#include "platform/core/ui/layout_element.h"
#include "platform/core/ui/rect_transform.h"

namespace fw {

std::span<const char* const> fwEnumNames(FitMode) {
    // In the order of the FitMode enumerators, so both must change together. Static storage keeps
    // the returned span valid after the call.
    static constexpr std::array<const char*, 3> names{"Unconstrained", "MinSize", "PreferredSize"};
    return names;
}

FW_REGISTER(LayoutElement, "LayoutElement") {
    r.field("ignoreLayout", &LayoutElement::ignoreLayout);
    r.field("minWidth", &LayoutElement::minWidth);
    r.field("minHeight", &LayoutElement::minHeight);
    r.field("preferredWidth", &LayoutElement::preferredWidth);
    r.field("preferredHeight", &LayoutElement::preferredHeight);
    r.field("flexibleWidth", &LayoutElement::flexibleWidth);
    r.field("flexibleHeight", &LayoutElement::flexibleHeight);
}

FW_REGISTER(ContentSizeFitter, "ContentSizeFitter") {
    r.field("horizontalFit", &ContentSizeFitter::horizontalFit);
    r.field("verticalFit", &ContentSizeFitter::verticalFit);
}

FW_REGISTER(LayoutGroup, "LayoutGroup") {
    r.field("padding", &LayoutGroup::padding);
    r.field("spacing", &LayoutGroup::spacing);
    r.field("childAlignment", &LayoutGroup::childAlignment);
    r.field("childControlWidth", &LayoutGroup::childControlWidth);
    r.field("childControlHeight", &LayoutGroup::childControlHeight);
    r.field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth);
    r.field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
    r.field("reverseArrangement", &LayoutGroup::reverseArrangement);
}

FW_REGISTER(VerticalLayoutGroup, "VerticalLayoutGroup") {
    r.base<LayoutGroup>();
}

FW_REGISTER(HorizontalLayoutGroup, "HorizontalLayoutGroup") {
    r.base<LayoutGroup>();
}

namespace {

// The first enabled LayoutElement on the object decides; disabled ones are passed over, so
// switching the component off puts the child back into the group.
bool ignored(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* e = dynamic_cast<const LayoutElement*>(c.get()); e && e->enabled())
            return e->ignoreLayout;
    return false;
}

float axis(Vec2 v, bool vertical) {
    return vertical ? v.y : v.x;
}

// Alignment along an axis as a fraction: 0 left or top... here 0 is the low coordinate.
float alignX(TextAnchor a) {
    // Both helpers read the anchor as a cell of a three-column grid counted row by row. Value 5
    // gives column 5 % 3 = 2, so 1 (right), and row 5 / 3 = 1, so 0.5 (middle).
    return float(int(a) % 3) * 0.5f;
}
float alignYFromTop(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower.
}

}  // namespace

std::vector<const RectTransform*> LayoutGroup::children() const {
    std::vector<const RectTransform*> out;
    for (const GameObject* c : transform().children()) {
        // activeSelf looks at the child's own switch only, so a group below an inactive parent can
        // still be measured.
        if (!c->activeSelf() || ignored(*c)) continue;
        if (auto* rt = c->getComponent<RectTransform>()) out.push_back(rt);
    }
    if (reverseArrangement) std::reverse(out.begin(), out.end());
    return out;
}

// In a column the inner width is handed on to the children, because a text's height depends on it.
// In a row a child's share of the width is not known yet, so -1 (unknown) is passed.
Vec2 LayoutGroup::minSize(float width) const {
    float inner = width >= 0 ? std::max(0.0f, width - padding.horizontal()) : -1;
    float main = 0, cross = 0;
    auto kids = children();
    for (const RectTransform* k : kids) {
        LayoutSizes s = layoutSizes(*k, vertical_ ? inner : -1);
        Vec2 own = k->sizeDelta;
        // An axis the group does not control counts with the child's own sizeDelta, the same size
        // arrange gives it.
        Vec2 v{childControlWidth ? s.min.x : own.x, childControlHeight ? s.min.y : own.y};
        main += axis(v, vertical_);
        cross = std::max(cross, axis(v, !vertical_));
    }
    // The empty check matters: size() is unsigned, so size() - 1 would wrap to a huge number with
    // no children.
    if (!kids.empty()) main += spacing * float(kids.size() - 1);
    return vertical_ ? Vec2{cross + padding.horizontal(), main + padding.vertical()}
                     : Vec2{main + padding.horizontal(), cross + padding.vertical()};
}

// Follows the same steps as minSize with preferred sizes; a change to one usually belongs in the
// other too.
Vec2 LayoutGroup::preferredSize(float width) const {
    float inner = width >= 0 ? std::max(0.0f, width - padding.horizontal()) : -1;
    float main = 0, cross = 0;
    auto kids = children();
    for (const RectTransform* k : kids) {
        LayoutSizes s = layoutSizes(*k, vertical_ ? inner : -1);
        Vec2 own = k->sizeDelta;
        Vec2 v{childControlWidth ? s.preferred.x : own.x,
               childControlHeight ? s.preferred.y : own.y};
        main += axis(v, vertical_);
        cross = std::max(cross, axis(v, !vertical_));
    }
    if (!kids.empty()) main += spacing * float(kids.size() - 1);
    return vertical_ ? Vec2{cross + padding.horizontal(), main + padding.vertical()}
                     : Vec2{main + padding.horizontal(), cross + padding.vertical()};
}

// Entry i of the result belongs to entry i of children(), reversal included, so callers can pair
// them by index.
std::vector<Rect> LayoutGroup::arrange(const Rect& own) const {
    auto kids = children();
    std::size_t n = kids.size();
    std::vector<Rect> out(n);
    if (n == 0) return out;
    const bool v = vertical_;
    const bool controlMain = v ? childControlHeight : childControlWidth;
    const bool controlCross = v ? childControlWidth : childControlHeight;
    const bool expandMain = v ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = v ? childForceExpandWidth : childForceExpandHeight;
    const float innerW = std::max(0.0f, own.width - padding.horizontal());
    const float innerH = std::max(0.0f, own.height - padding.vertical());
    const float mainRoom = v ? innerH : innerW;
    const float crossRoom = v ? innerW : innerH;

    // Cross sizes first: in a column they are the widths that text heights depend on.
    std::vector<float> cross(n), mainMin(n), mainPref(n), flex(n);
    for (std::size_t i = 0; i < n; ++i) {
        LayoutSizes s0 = layoutSizes(*kids[i], -1);
        float c = axis(kids[i]->sizeDelta, !v);
        if (controlCross) {
            float pref = axis(s0.preferred, !v);
            float fl = axis(s0.flexible, !v);
            // An expanding or flexible child fills the cross room. Others get their preferred
            // size, at most the room but never below their minimum; the inner max also keeps
            // clamp's upper bound from falling under its lower one.
            c = (expandCross || fl > 0)
                    ? crossRoom
                    : std::clamp(pref, axis(s0.min, !v), std::max(crossRoom, axis(s0.min, !v)));
        }
        cross[i] = c;
        // A column measures again with the width just settled, since wrapped text changes height
        // with it. A row can reuse the first measurement.
        LayoutSizes s = v ? layoutSizes(*kids[i], c) : s0;
        float ownMain = axis(kids[i]->sizeDelta, v);
        mainMin[i] = controlMain ? axis(s.min, v) : ownMain;
        mainPref[i] = controlMain ? axis(s.preferred, v) : ownMain;
        float fl = axis(s.flexible, v);
        // Forced expansion gives weight 1 only to children with no flexibility of their own.
        flex[i] = fl > 0 ? fl : (expandMain ? 1.0f : 0.0f);
    }
    float gaps = spacing * float(n - 1);
    float sumPref = 0, sumMin = 0, sumFlex = 0;
    for (std::size_t i = 0; i < n; ++i)
        sumPref += mainPref[i], sumMin += mainMin[i], sumFlex += flex[i];

    // Slots along the main axis: preferred sizes, shrunk towards the minimum when short of
    // room, spare room shared by flexibility.
    std::vector<float> slot(mainPref);
    float room = mainRoom - gaps;
    // With room 100, minimums 40 and 20 and preferred sizes 80 and 60, t = (100 - 60) / (140 - 60)
    // = 0.5 and the slots become 60 and 40. Below the summed minimum t stops at 0 and the block
    // overflows. The second test avoids dividing by zero.
    if (room < sumPref && sumPref > sumMin) {
        float t = std::clamp((room - sumMin) / (sumPref - sumMin), 0.0f, 1.0f);
        for (std::size_t i = 0; i < n; ++i) slot[i] = lerpf(mainMin[i], mainPref[i], t);
    } else if (room > sumPref && sumFlex > 0) {
        // Spare room of 100 with weights 1 and 3 adds 25 and 75 to the slots.
        for (std::size_t i = 0; i < n; ++i) slot[i] += (room - sumPref) * flex[i] / sumFlex;
    }
    float used = gaps;
    for (float s : slot) used += s;

    // Alignment of the block along the main axis and of each child across.
    float mainAlign = v ? alignYFromTop(childAlignment) : alignX(childAlignment);
    float crossAlign = v ? alignX(childAlignment) : alignYFromTop(childAlignment);
    // A block longer than the room starts at the padding edge whatever the alignment, so it
    // overflows only at the far end.
    float cursor = std::max(0.0f, mainRoom - used) * mainAlign;
    for (std::size_t i = 0; i < n; ++i) {
        // A child whose main size is not controlled keeps it even in a wider slot, and inSlot then
        // aligns it there.
        float size = controlMain ? slot[i] : mainPref[i];
        float inSlot = (slot[i] - size) * mainAlign;
        float crossOff = (crossRoom - cross[i]) * crossAlign;
        if (v) {
            // Y grows upwards while the cursor runs down from the top, so offsets are subtracted,
            // and the size comes off as well to reach the minimum corner.
            float top = own.y + own.height - padding.top - cursor - inSlot;
            out[i] = {own.x + padding.left + crossOff, top - size, cross[i], size};
        } else {
            float top = own.y + own.height - padding.top - crossOff;
            out[i] = {own.x + padding.left + cursor + inSlot, top - cross[i], size, cross[i]};
        }
        cursor += slot[i] + spacing;
    }
    return out;
}

}  // namespace fw
