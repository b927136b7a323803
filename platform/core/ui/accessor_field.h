#pragma once
// A registered field read and written through a type's accessors, for values that are
// constrained on reading (the registry's own field() takes plain data members only). Call it
// inside the type's FW_REGISTER, after which the field is listed like any other.

#include "platform/core/registry.h"

namespace fw {

template <class T, class F>
void accessorField(const char* name, F (T::*get)() const, void (T::*setRaw)(F)) {
    // The registry hands out its entries read-only; the entry of T is still being described.
    auto& info = const_cast<TypeInfo&>(*Registry::get().find(typeid(T)));
    info.fields.push_back(
        {name, Codec<F>::kind(),
         [get](const Component& c) { return Codec<F>::to((static_cast<const T&>(c).*get)()); },
         [setRaw](Component& c, const Value& v) {
             F x{};
             if (!Codec<F>::from(v, x)) return false;
             (static_cast<T&>(c).*setRaw)(x);
             return true;
         }});
}

}  // namespace fw
