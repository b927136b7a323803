#pragma once
// References to scene objects and components. A handle is an index and a generation into the
// world's tables; it reads empty once its target has been removed and is never dangling.

#include <compare>
#include <cstdint>

namespace fw {

class GameObject;
class Component;

struct SlotId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live slot: the empty id.
    bool operator==(const SlotId&) const = default;
    auto operator<=>(const SlotId&) const = default;
};

GameObject* resolveObject(SlotId id);       // The live object, or null.
Component* resolveComponent(SlotId id);     // The live component, or null.
SlotId slotOf(const GameObject* object);    // Empty id for null.
SlotId slotOf(const Component* component);  // Empty id for null.

// A handle to a scene object.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(const GameObject* object) : id_(slotOf(object)) {}  // NOLINT: handles convert freely.
    explicit ObjectRef(SlotId id) : id_(id) {}

    GameObject* get() const { return resolveObject(id_); }  // Null once the target is gone.
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    SlotId id() const { return id_; }
    bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
    void reset() { id_ = {}; }

  private:
    SlotId id_;
};

// A handle to a component of type T (or one derived from it).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(const T* component) : id_(slotOf(component)) {}  // NOLINT: handles convert freely.

    T* get() const { return static_cast<T*>(resolveComponent(id_)); }  // Null once gone.
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    SlotId id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    void reset() { id_ = {}; }

    // Only from a component known to be a T; the registry checks types for untyped values.
    static Ref fromId(SlotId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

  private:
    SlotId id_;
};

}  // namespace fw
