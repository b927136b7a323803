/*
 * Converts each field type to and from Value through a Codec specialization offering kind, to and
 * from, where from returns false for a value it cannot take. Lists and records pass their parts on
 * to the codecs of those types, so they can nest. A record's describe fills a RecordBuilder with
 * typed getters and setters, and RecordCodec walks that one list in both directions. Lists and
 * records are decoded into a temporary, so a failure half-way leaves the target as it was.
 */
#pragma once
// Conversion between C++ field types and Value. One codec per field type: the registry uses it
// for scene files, template copies, messages, delayed calls and the scenario harness alike.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/value.h"

namespace fw {

// These two let the Ref codec test types by id without this header including the component
// classes. T must still be complete where that codec is instantiated, because typeid needs it.
bool componentIsA(SlotId component, std::type_index type);     // Live and of that type.
SlotId firstComponentOf(SlotId object, std::type_index type);  // Empty when none.

template <class T>
class RecordBuilder;

// An enumeration is a field type once it has names: declare, beside it (or as a friend inside
// its class), `std::span<const char* const> fwEnumNames(E)` listing the names by value 0, 1, ...
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    // Found by argument-dependent lookup, which is why the function must be in the enum's
    // namespace or a friend of its class. The argument only selects the overload.
    fwEnumNames(e);
};

// A plain record (a struct of fields, copied by value) declares
// `static void describe(fw::RecordBuilder<R>&)`, which lists its fields.
template <class R>
concept Record = requires(RecordBuilder<R>& b) {
    R::describe(b);
};

// Has no general definition, so a field whose type lacks a codec fails to compile.
template <class T>
struct Codec;

template <>
struct Codec<bool> {
    static std::string kind() { return "bool"; }
    static Value to(bool b) { return b; }
    static bool from(const Value& v, bool& out) {
        if (auto b = v.as<bool>()) return out = *b, true;
        return false;
    }
};

template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct Codec<I> {
    static std::string kind() { return "int"; }
    static Value to(I i) { return Value(static_cast<std::int64_t>(i)); }
    // Takes integers and whole doubles: 3.0 gives 3, while 3.5 and NaN fail the floor test. The
    // range is checked before the cast, so 300 is refused for an 8-bit unsigned field instead of
    // wrapping to 44.
    static bool from(const Value& v, I& out) {
        double d;
        if (auto i = v.as<std::int64_t>()) {
            d = static_cast<double>(*i);
        } else if (auto f = v.as<double>()) {
            if (std::floor(*f) != *f) return false;
            d = *f;
        } else {
            return false;
        }
        if (d < static_cast<double>(std::numeric_limits<I>::lowest()) ||
            d > static_cast<double>(std::numeric_limits<I>::max()))
            return false;
        // Casts from the original integer, not from d: a double is exact only up to 2^53, so 2^53
        // + 1 would come back as 2^53.
        if (auto i = v.as<std::int64_t>()) return out = static_cast<I>(*i), true;
        return out = static_cast<I>(d), true;
    }
};

template <class F>
requires std::is_floating_point_v<F>
struct Codec<F> {
    static std::string kind() { return "float"; }
    static Value to(F f) { return Value(static_cast<double>(f)); }
    static bool from(const Value& v, F& out) {
        if (!v.isNumber()) return false;
        return out = static_cast<F>(v.number()), true;
    }
};

template <>
struct Codec<std::string> {
    static std::string kind() { return "string"; }
    static Value to(const std::string& s) { return s; }
    static bool from(const Value& v, std::string& out) {
        if (auto s = v.as<std::string>()) return out = *s, true;
        return false;
    }
};

bool vec2From(const Value& v, Vec2& out);
bool vec3From(const Value& v, Vec3& out);
bool colorFrom(const Value& v, Color& out);  // Also "#RRGGBB" and "#RRGGBBAA".

template <>
struct Codec<Vec2> {
    static std::string kind() { return "Vec2"; }
    static Value to(Vec2 x) { return x; }
    static bool from(const Value& v, Vec2& out) { return vec2From(v, out); }
};

template <>
struct Codec<Vec3> {
    static std::string kind() { return "Vec3"; }
    static Value to(Vec3 x) { return x; }
    static bool from(const Value& v, Vec3& out) { return vec3From(v, out); }
};

template <>
struct Codec<Color> {
    static std::string kind() { return "Color"; }
    static Value to(Color x) { return x; }
    static bool from(const Value& v, Color& out) { return colorFrom(v, out); }
};

// Rotations travel as Euler angles in degrees.
template <>
struct Codec<Quat> {
    static std::string kind() { return "rotation"; }
    static Value to(Quat q) { return q.eulerAngles(); }
    static bool from(const Value& v, Quat& out) {
        Vec3 e;
        if (!vec3From(v, e)) return false;
        return out = Quat::euler(e), true;
    }
};

template <NamedEnum E>
struct Codec<E> {
    static std::string kind() { return "enum"; }
    // A value without a name is written as its number. The from below refuses that number, so only
    // named values survive a round trip.
    static Value to(E e) {
        auto names = fwEnumNames(E{});
        auto i = static_cast<std::size_t>(e);
        if (i < names.size()) return std::string(names[i]);
        return static_cast<std::int64_t>(i);
    }
    // Takes a name, matched exactly including case, or an index. For AnimatorParameterType, "Bool"
    // and 2 both give Bool, while "bool", 4 and -1 fail.
    static bool from(const Value& v, E& out) {
        auto names = fwEnumNames(E{});
        if (auto s = v.as<std::string>()) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (*s == names[i]) return out = static_cast<E>(i), true;
            return false;
        }
        if (auto i = v.as<std::int64_t>()) {
            if (*i < 0 || static_cast<std::size_t>(*i) >= names.size()) return false;
            return out = static_cast<E>(*i), true;
        }
        return false;
    }
};

template <>
struct Codec<ObjectRef> {
    static std::string kind() { return "object"; }
    // A reference that tests false is written as none, and from accepts none as an empty
    // reference, so clearing a field is valid input.
    static Value to(const ObjectRef& r) { return r ? Value(ObjectValue{r.id()}) : Value(); }
    static bool from(const Value& v, ObjectRef& out) {
        if (v.isNone()) return out = {}, true;
        if (auto o = v.as<ObjectValue>()) return out = ObjectRef(o->id), true;
        return false;
    }
};

template <class T>
struct Codec<Ref<T>> {
    static std::string kind() { return "component"; }
    static Value to(const Ref<T>& r) { return r ? Value(ComponentValue{r.id()}) : Value(); }
    // Takes a component of type T, or an object, whose first T it picks.
    static bool from(const Value& v, Ref<T>& out) {
        if (v.isNone()) return out = {}, true;
        if (auto c = v.as<ComponentValue>()) {
            // The type is tested here because fromId gets only an id; a component of another type
            // must not end up in a Ref<T>.
            if (!componentIsA(c->id, typeid(T))) return false;
            return out = Ref<T>::fromId(c->id), true;
        }
        if (auto o = v.as<ObjectValue>()) {
            SlotId id = firstComponentOf(o->id, typeid(T));
            // Generation 0 marks the empty id: the object has no T.
            if (id.generation == 0) return false;
            return out = Ref<T>::fromId(id), true;
        }
        return false;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    // Built from the element's kind, so a list of int lists reads "list of list of int".
    static std::string kind() { return "list of " + Codec<T>::kind(); }
    static Value to(const std::vector<T>& list) {
        ValueList out;
        out.reserve(list.size());
        for (const auto& x : list) out.push_back(Codec<T>::to(x));
        return out;
    }
    static bool from(const Value& v, std::vector<T>& out) {
        auto list = v.as<ValueList>();
        if (!list) return false;
        // Elements start out freshly made, not from the old list, so a record element that omits a
        // field gets the struct's default for it.
        std::vector<T> tmp(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            // std::vector<bool> packs its elements and cannot hand out a bool&, so the value goes
            // through a local.
            if constexpr (std::is_same_v<T, bool>) {
                bool b;
                if (!Codec<bool>::from((*list)[i], b)) return false;
                tmp[i] = b;
            } else {
                if (!Codec<T>::from((*list)[i], tmp[i])) return false;
            }
        }
        out = std::move(tmp);
        return true;
    }
};

// Lists the fields of a plain record for its codec.
template <class R>
class RecordBuilder {
  public:
    // Hides the member's type behind std::function, so fields of different types fit in one
    // vector. The name is kept as a bare pointer and must outlive the builder, as a string literal
    // does.
    struct Field {
        const char* name;
        std::function<Value(const R&)> get;
        std::function<bool(R&, const Value&)> set;
        std::string (*kind)();
    };

    // F is deduced from the member pointer, so the declared type of the field picks its codec.
    template <class F>
    RecordBuilder& field(const char* name, F R::*member) {
        fields_.push_back({name, [member](const R& r) { return Codec<F>::to(r.*member); },
                           [member](R& r, const Value& v) { return Codec<F>::from(v, r.*member); },
                           &Codec<F>::kind});
        return *this;
    }
    const std::vector<Field>& fields() const { return fields_; }

  private:
    std::vector<Field> fields_;
};

template <Record R>
struct RecordCodec {
    static const std::vector<typename RecordBuilder<R>::Field>& fields() {
        // Built once per record type, on first use, and kept for the rest of the process, so the
        // returned reference stays valid. describe therefore has to list the same fields whatever
        // the program's state.
        static const RecordBuilder<R> builder = [] {
            RecordBuilder<R> b;
            R::describe(b);
            return b;
        }();
        return builder.fields();
    }
    static std::string kind() { return "record"; }
    static Value to(const R& r) {
        ValueMap out;
        // Writes every listed field in describe order, including those still at their defaults.
        for (const auto& f : fields()) out.emplace_back(f.name, f.get(r));
        return out;
    }
    // Fields the value leaves out keep their defaults; an unknown field is a wrong type.
    static bool from(const Value& v, R& out) {
        auto map = v.as<ValueMap>();
        if (!map) return false;
        // Starts from what the caller passed in: omitted fields keep the values in out, which are
        // the struct's defaults only if out is fresh. A new AnimatorState given just a length of 2
        // keeps speed 1.
        R tmp = out;
        for (const auto& [name, value] : *map) {
            bool found = false;
            for (const auto& f : fields()) {
                if (name != f.name) continue;
                if (!f.set(tmp, value)) return false;
                found = true;
                break;
            }
            if (!found) return false;
        }
        out = std::move(tmp);
        return true;
    }
};

// A full specialization for one record, like the one for Binding, takes precedence over this and
// can wrap RecordCodec with checks of its own.
template <Record R>
struct Codec<R> : RecordCodec<R> {};

}  // namespace fw
