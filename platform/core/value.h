#pragma once
// A dynamically typed value: what scene files, messages, delayed calls, bindings and the scenario
// harness pass to registered fields and operations.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/handle.h"

namespace fw {

struct Value;
using ValueList = std::vector<Value>;
using ValueMap = std::vector<std::pair<std::string, Value>>;  // A plain record, in field order.

// A component reference without its static type; `type` is the registered type name.
struct ComponentValue {
    SlotId id;
    bool operator==(const ComponentValue&) const = default;
};

struct ObjectValue {
    SlotId id;
    bool operator==(const ObjectValue&) const = default;
};

struct Value {
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, Vec2,
                                 Vec3, Color, ObjectValue, ComponentValue, ValueList, ValueMap>;
    Storage v;

    Value() = default;
    Value(bool b) : v(b) {}                      // NOLINT
    Value(int i) : v(std::int64_t{i}) {}         // NOLINT
    Value(std::int64_t i) : v(i) {}              // NOLINT
    Value(float f) : v(double{f}) {}             // NOLINT
    Value(double d) : v(d) {}                    // NOLINT
    Value(const char* s) : v(std::string(s)) {}  // NOLINT
    Value(std::string s) : v(std::move(s)) {}    // NOLINT
    Value(Vec2 x) : v(x) {}                      // NOLINT
    Value(Vec3 x) : v(x) {}                      // NOLINT
    Value(Color x) : v(x) {}                     // NOLINT
    Value(ObjectValue x) : v(x) {}               // NOLINT
    Value(ComponentValue x) : v(x) {}            // NOLINT
    Value(ValueList x) : v(std::move(x)) {}      // NOLINT
    Value(ValueMap x) : v(std::move(x)) {}       // NOLINT

    bool isNone() const { return std::holds_alternative<std::monostate>(v); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(v);
    }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&v);
    }

    bool isNumber() const { return is<std::int64_t>() || is<double>(); }
    double number() const;  // Integers widen; anything else reads 0.
    bool operator==(const Value&) const = default;
};

// Readable text of a value for the harness and the state dump: numbers as written, strings
// as-is, references as the target's scene path (a text element as its text), empty as "none".
std::string toDisplay(const Value& value);

}  // namespace fw
