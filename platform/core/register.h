#pragma once
// What a component's source file includes to register its type (see registry.h).

#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace fw {

template <class T>
Registrar<T>::Registrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = Registry::get().add(name, typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        // A type runs a per-frame phase only when it (or a base below Component) overrides it.
        info.hasUpdate = !std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>;
        info.hasLateUpdate = !std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>;
        info.hasGui = !std::is_same_v<decltype(&T::onGui), void (Component::*)()>;
        info.hasFixedUpdate = !std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>;
    } else {
        info.baseType = typeid(void);  // A class with class-wide state only.
    }
    TypeBuilder<T> builder(info);
    describe(builder);
}

}  // namespace fw
