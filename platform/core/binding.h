#pragma once
// A binding authored in a scene file: call an operation on an object (or one of its components)
// with an optional argument. Buttons keep lists of them for their clicks.

#include <string>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/handle.h"
#include "platform/core/value.h"

namespace fw {

// Values pass through unchanged; an argument may be of any type.
template <>
struct Codec<Value> {
    static std::string kind() { return "value"; }
    static Value to(const Value& v) { return v; }
    static bool from(const Value& v, Value& out) { return out = v, true; }
};

struct Binding {
    ObjectRef target;
    std::string component;  // Type name; empty: every component of the target that has `op`.
    std::string op;
    Value arg;

    static void describe(RecordBuilder<Binding>& r) {
        r.field("target", &Binding::target);
        r.field("component", &Binding::component);
        r.field("op", &Binding::op);
        r.field("arg", &Binding::arg);
    }
};

// Empty when the binding can be called; otherwise why not (for scene-file checks).
std::string checkBinding(const Binding& binding);

// A binding is only accepted when its target has the operation.
template <>
struct Codec<Binding> {
    static std::string kind() { return "binding"; }
    static Value to(const Binding& b) { return RecordCodec<Binding>::to(b); }
    static bool from(const Value& v, Binding& out) {
        Binding b;
        if (!RecordCodec<Binding>::from(v, b) || !checkBinding(b).empty()) return false;
        return out = std::move(b), true;
    }
};

// Calls the binding; an empty target or a missing operation logs an error. Bindings reach
// their target whether or not it is active, as a button's persistent listeners do.
void invoke(const Binding& binding);
void invoke(const std::vector<Binding>& bindings);  // In order, each on its own.

}  // namespace fw
