#pragma once
// The type registry: each component kind (and each class with class-wide state) declares its
// fields and operations once, beside the class:
//
//   FW_REGISTER(Crop_Entity, "Crop_Entity") {
//       r.field("cropStatus", &Crop_Entity::cropStatus);
//       r.op("InitilizeCrop", &Crop_Entity::InitilizeCrop);
//       r.routine("Init", &Crop_Entity::Init);
//       r.staticField("count", &Crop_Entity::count);
//       r.classState("cache", &Crop_Entity::cache);           // any copyable static
//       r.classStateReset({"views"}, &Crop_Entity::dropViews);  // state with its own reset
//   }
//
// The scene loader, template copies, messages, delayed calls, the scenario harness and the
// class-wide state restore (class_state.h) all go through it.

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/routine.h"

namespace fw {

class Component;

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<Value(const Component&)> get;
    std::function<bool(Component&, const Value&)> set;  // False: the value has the wrong type.
};

// Saves a class-wide value as it is now and returns what puts that value back.
using ClassStateSaver = std::function<std::function<void()>()>;

struct StaticFieldInfo {
    std::string name;
    std::string kind;
    std::function<Value()> get;
    std::function<bool(const Value&)> set;
    ClassStateSaver save;  // The C++ value itself, so nothing is lost through a Value.
};

// Class-wide state that is not a field by name: a static reference, cache, container or hook.
// Either `save` copies the value (restored by assignment) or `reset` puts it back by hand.
struct ClassStateInfo {
    std::vector<std::string> members;  // The class's static members it covers.
    ClassStateSaver save;
    std::function<void()> reset;
};

// Outcome of calling an operation by name.
struct CallResult {
    bool ok = true;
    std::string error;  // Why the arguments did not fit.
    Value value;        // What the operation returned (none for void).
};

struct OpInfo {
    std::string name;
    std::size_t arity = 0;
    bool routine = false;  // Calling it starts the routine on the component.
    std::function<CallResult(Component&, std::span<const Value>)> call;
};

struct StaticOpInfo {
    std::string name;
    std::size_t arity = 0;
    std::function<CallResult(std::span<const Value>)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    const TypeInfo* base = nullptr;                      // Linked once every type is registered.
    std::function<std::unique_ptr<Component>()> create;  // Null for abstract and static classes.
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<StaticFieldInfo> statics;
    std::vector<StaticOpInfo> staticOps;
    std::vector<ClassStateInfo> classState;
    bool hasUpdate = false, hasLateUpdate = false, hasGui = false, hasFixedUpdate = false;

    const FieldInfo* field(std::string_view n) const;              // Own or inherited.
    const OpInfo* op(std::string_view n) const;                    // Own or inherited.
    const StaticFieldInfo* staticField(std::string_view n) const;  // Own or inherited.
    const StaticOpInfo* staticOp(std::string_view n) const;        // Own or inherited.
    bool isA(const TypeInfo& other) const;                         // Same or derived.
    std::vector<const FieldInfo*> allFields() const;               // Base fields first.
};

class Registry {
  public:
    static Registry& get();

    const TypeInfo* find(std::string_view name);  // Null when unknown.
    const TypeInfo* find(std::type_index type);   // Null when unknown.
    template <class T>
    const TypeInfo& of() {
        return *find(typeid(T));
    }
    std::vector<const TypeInfo*> all();  // Sorted by name.

    TypeInfo& add(std::string name, std::type_index type);  // Used by the registration macro.

  private:
    void link();
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    bool linked_ = false;
};

// Value conversion of operation arguments; missing trailing arguments take their defaults.
template <class A>
bool argFrom(std::span<const Value> args, std::size_t i, A& out, std::string& error) {
    if (i >= args.size()) return true;
    if (Codec<A>::from(args[i], out)) return true;
    error = "argument " + std::to_string(i + 1) + ": expected " + Codec<A>::kind() + ", got " +
            toDisplay(args[i]);
    return false;
}

template <class R, class... A, class Fn, std::size_t... I>
CallResult invokeWith(Fn&& fn, std::span<const Value> args, std::index_sequence<I...>) {
    CallResult result;
    if (args.size() > sizeof...(A)) {
        result.ok = false;
        result.error = "takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                       std::to_string(args.size());
        return result;
    }
    std::tuple<std::decay_t<A>...> converted{};
    bool ok = (argFrom(args, I, std::get<I>(converted), result.error) && ...);
    if (!ok) {
        result.ok = false;
        return result;
    }
    if constexpr (std::is_void_v<R>) {
        fn(std::get<I>(converted)...);
    } else {
        result.value = Codec<std::decay_t<R>>::to(fn(std::get<I>(converted)...));
    }
    return result;
}

RoutineHandle startRoutineOn(Component& c, Routine routine, const std::string& name);

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class C>
    TypeBuilder& field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, Codec<F>::kind(),
                                [member](const Component& c) {
                                    return Codec<F>::to(static_cast<const T&>(c).*member);
                                },
                                [member](Component& c, const Value& v) {
                                    return Codec<F>::from(v, static_cast<T&>(c).*member);
                                }});
        return *this;
    }

    // A field read and written through accessors (a value constrained on reading).
    template <class F, class C>
    TypeBuilder& property(const char* name, F (C::*get)() const, void (C::*set)(F)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name, Codec<std::decay_t<F>>::kind(),
                                [get](const Component& c) {
                                    return Codec<std::decay_t<F>>::to(
                                        (static_cast<const T&>(c).*get)());
                                },
                                [set](Component& c, const Value& v) {
                                    std::decay_t<F> x{};
                                    if (!Codec<std::decay_t<F>>::from(v, x)) return false;
                                    (static_cast<T&>(c).*set)(x);
                                    return true;
                                }});
        return *this;
    }

    // Declares the registered base class (default: Component) whose fields and ops T inherits.
    template <class B>
    TypeBuilder& base() {
        info_.baseType = typeid(B);
        return *this;
    }

    template <class F>
    TypeBuilder& staticField(const char* name, F* variable) {
        info_.statics.push_back(
            {name, Codec<F>::kind(), [variable] { return Codec<F>::to(*variable); },
             [variable](const Value& v) { return Codec<F>::from(v, *variable); },
             copySaver(variable)});
        return *this;
    }

    // Class-wide state that scripts do not reach by name; the restore copies it back.
    template <class F>
    TypeBuilder& classState(const char* name, F* variable) {
        static_assert(!std::is_function_v<F>, "register a reset function with classStateReset()");
        info_.classState.push_back({{name}, copySaver(variable), nullptr});
        return *this;
    }

    // Class-wide state that cannot be copied back (it owns something that must be released):
    // the restore calls `reset`, which puts the start-of-process state of `members` back.
    TypeBuilder& classStateReset(std::initializer_list<const char*> members, void (*reset)()) {
        info_.classState.push_back({{members.begin(), members.end()}, nullptr, reset});
        return *this;
    }

    template <class R, class C, class... A>
    TypeBuilder& op(const char* name, R (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert(!std::is_same_v<R, Routine>, "register routines with routine()");
        info_.ops.push_back(
            {name, sizeof...(A), false, [method](Component& c, std::span<const Value> args) {
                 auto& self = static_cast<T&>(c);
                 return invokeWith<R, A...>([&](auto&&... a) { return (self.*method)(a...); }, args,
                                            std::index_sequence_for<A...>{});
             }});
        return *this;
    }

    template <class R, class C, class... A>
    TypeBuilder& op(const char* name, R (C::*method)(A...) const) {
        static_assert(std::is_base_of_v<C, T>);
        info_.ops.push_back(
            {name, sizeof...(A), false, [method](Component& c, std::span<const Value> args) {
                 const auto& self = static_cast<const T&>(c);
                 return invokeWith<R, A...>([&](auto&&... a) { return (self.*method)(a...); }, args,
                                            std::index_sequence_for<A...>{});
             }});
        return *this;
    }

    // A routine by name: calling the operation starts it on the component.
    template <class C, class... A>
    TypeBuilder& routine(const char* name, Routine (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        std::string n = name;
        info_.ops.push_back(
            {name, sizeof...(A), true, [method, n](Component& c, std::span<const Value> args) {
                 auto& self = static_cast<T&>(c);
                 return invokeWith<void, A...>(
                     [&](auto&&... a) { startRoutineOn(c, (self.*method)(a...), n); }, args,
                     std::index_sequence_for<A...>{});
             }});
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& staticOp(const char* name, R (*fn)(A...)) {
        info_.staticOps.push_back({name, sizeof...(A), [fn](std::span<const Value> args) {
                                       return invokeWith<R, A...>(
                                           [&](auto&&... a) { return fn(a...); }, args,
                                           std::index_sequence_for<A...>{});
                                   }});
        return *this;
    }

  private:
    template <class F>
    static ClassStateSaver copySaver(F* variable) {
        static_assert(std::is_copy_assignable_v<F>, "class-wide state must be copyable");
        return [variable]() -> std::function<void()> {
            return [variable, saved = *variable] { *variable = saved; };
        };
    }

    TypeInfo& info_;
};

// Registers T under `name` at start-up, with the fields and operations `describe` adds.
template <class T>
struct Registrar {
    Registrar(const char* name, void (*describe)(TypeBuilder<T>&));
};

}  // namespace fw

// Registration beside the class; see the example at the top. Write it in the class's namespace,
// in a source file that includes "platform/core/register.h".
#define FW_REGISTER(Type, Name)                                                                 \
    static void fwDescribe_##Type(::fw::TypeBuilder<Type>& r);                                  \
    [[maybe_unused]] static const ::fw::Registrar<Type> fwRegistrar_##Type(Name,                \
                                                                           &fwDescribe_##Type); \
    static void fwDescribe_##Type([[maybe_unused]] ::fw::TypeBuilder<Type>& r)
