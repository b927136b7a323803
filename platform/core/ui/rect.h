#pragma once
// An axis-aligned rectangle: position of its minimum corner and its size. UI rectangles are in
// screen pixels with the origin at the bottom-left; viewport and UV rectangles are normalised.

#include "platform/base/math.h"
#include "platform/core/codec.h"

namespace fw {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;

    static Rect minMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    static void describe(RecordBuilder<Rect>& r) {
        r.field("x", &Rect::x);
        r.field("y", &Rect::y);
        r.field("width", &Rect::width);
        r.field("height", &Rect::height);
    }
};

}  // namespace fw
