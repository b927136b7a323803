#pragma once
// A four-component vector for shader properties. Scene files write it as a list of two to four
// numbers; missing components are 0.

#include <cstddef>

#include "platform/core/codec.h"

namespace fw {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vec4&) const = default;
};

template <>
struct Codec<Vec4> {
    static std::string kind() { return "Vec4"; }
    static Value to(Vec4 v) { return ValueList{v.x, v.y, v.z, v.w}; }
    static bool from(const Value& v, Vec4& out) {
        if (auto x = v.as<Vec3>()) return out = {x->x, x->y, x->z, 0}, true;
        if (auto x = v.as<Vec2>()) return out = {x->x, x->y, 0, 0}, true;
        auto list = v.as<ValueList>();
        if (!list || list->size() < 2 || list->size() > 4) return false;
        float c[4] = {0, 0, 0, 0};
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (!(*list)[i].isNumber()) return false;
            c[i] = static_cast<float>((*list)[i].number());
        }
        return out = {c[0], c[1], c[2], c[3]}, true;
    }
};

}  // namespace fw
