/*
 * Converts dynamic values to vectors and colours, and to readable text. The converters first
 * accept a value that already holds the wanted type, then fall back to a list of numbers, or a hex
 * string for colours; on failure they return false and leave the output untouched. The text side
 * visits the stored alternative, recurses into lists and maps, and resolves references at the
 * moment of the call.
 */
#include "platform/core/value.h"

#include <cstdio>
#include <sstream>

#include "platform/core/codec.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace fw {

double Value::number() const {
    if (auto i = as<std::int64_t>()) return static_cast<double>(*i);
    if (auto d = as<double>()) return *d;
    return 0;
}

namespace {
std::string num(double d) {
    char buf[64];
    // Nine significant digits tell any two floats apart. Trailing zeros are dropped: 2.0 prints as
    // 2, and 1234567890.0 as 1.23456789e+09.
    std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}

// The array needs room for max floats. Entries past the list's length keep the caller's defaults,
// and a failure midway leaves earlier ones overwritten, so callers pass a local array.
bool numbers(const Value& v, std::size_t min, std::size_t max, float* out) {
    auto list = v.as<ValueList>();
    if (!list || list->size() < min || list->size() > max) return false;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (!(*list)[i].isNumber()) return false;
        out[i] = static_cast<float>((*list)[i].number());
    }
    return true;
}
}  // namespace

bool vec2From(const Value& v, Vec2& out) {
    if (auto x = v.as<Vec2>()) return out = *x, true;
    float f[2];
    if (!numbers(v, 2, 2, f)) return false;
    return out = {f[0], f[1]}, true;
}

bool vec3From(const Value& v, Vec3& out) {
    if (auto x = v.as<Vec3>()) return out = *x, true;
    float f[3];
    if (!numbers(v, 3, 3, f)) return false;
    return out = {f[0], f[1], f[2]}, true;
}

bool colorFrom(const Value& v, Color& out) {
    if (auto x = v.as<Color>()) return out = *x, true;
    if (auto s = v.as<std::string>()) {
        if ((s->size() != 7 && s->size() != 9) || (*s)[0] != '#') return false;
        unsigned c[4] = {0, 0, 0, 255};
        // Each step reads the two digits after position i, which skips the '#'. For "#FF8000", i =
        // 0, 2, 4 gives 255, 128, 0, and the fourth entry stays 255, so the colour is opaque.
        for (std::size_t i = 0; i + 1 < s->size(); i += 2) {
            unsigned byte = 0;
            for (std::size_t k = 1; k <= 2; ++k) {
                char ch = (*s)[i + k];
                int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                        : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                        : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                                   : -1;
                if (d < 0) return false;
                byte = byte * 16 + static_cast<unsigned>(d);
            }
            c[i / 2] = byte;
        }
        return out = {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f}, true;
    }
    // A three-number list keeps alpha 1. List components are taken as they stand, not divided by
    // 255 as hex bytes are.
    float f[4] = {0, 0, 0, 1};
    if (!numbers(v, 3, 4, f)) return false;
    return out = {f[0], f[1], f[2], f[3]}, true;
}

std::string toDisplay(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return num(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(Vec2 v) const { return "(" + num(v.x) + ", " + num(v.y) + ")"; }
        std::string operator()(Vec3 v) const {
            return "(" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + ")";
        }
        std::string operator()(Color c) const {
            return "RGBA(" + num(c.r) + ", " + num(c.g) + ", " + num(c.b) + ", " + num(c.a) + ")";
        }
        std::string operator()(ObjectValue o) const {
            // A handle whose object is gone resolves to null and reads the same as an empty value.
            GameObject* g = resolveObject(o.id);
            return g ? g->path() : "none";
        }
        std::string operator()(ComponentValue c) const {
            Component* comp = resolveComponent(c.id);
            if (!comp) return "none";
            // A text element reads as its text.
            if (const TypeInfo* text = Registry::get().find("Text");
                text && comp->typeInfo().isA(*text))
                if (const FieldInfo* f = comp->typeInfo().field("text"))
                    return toDisplay(f->get(*comp));
            // Also reached when Text is not registered or the component has no "text" field.
            return comp->gameObject().path();
        }
        std::string operator()(const ValueList& l) const {
            std::string s = "[";
            // Strings get no quotes, so a list of the number 1 and the string "1" prints as [1,
            // 1].
            for (std::size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + toDisplay(l[i]);
            return s + "]";
        }
        std::string operator()(const ValueMap& m) const {
            std::string s = "{";
            for (std::size_t i = 0; i < m.size(); ++i)
                s += (i ? ", " : "") + m[i].first + ": " + toDisplay(m[i].second);
            return s + "}";
        }
    };
    return std::visit(Visitor{}, value.v);
}

}  // namespace fw
