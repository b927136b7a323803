#pragma once
// Registry conversion of optional fields: an empty optional (a "none" string) is the empty
// value, anything else converts as T does.

#include <optional>
#include <string>
#include <utility>

#include "platform/core/codec.h"

namespace fw {

template <class T>
struct Codec<std::optional<T>> {
    static std::string kind() { return "optional " + Codec<T>::kind(); }
    static Value to(const std::optional<T>& x) { return x ? Codec<T>::to(*x) : Value(); }
    static bool from(const Value& v, std::optional<T>& out) {
        if (v.isNone()) {
            out.reset();
            return true;
        }
        T tmp{};
        if (!Codec<T>::from(v, tmp)) return false;
        out = std::move(tmp);
        return true;
    }
};

}  // namespace fw
