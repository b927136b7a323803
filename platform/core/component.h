#pragma once
// The base of every component. A component belongs to one object; it is live while enabled and
// its object is active in the hierarchy. Lifecycle callbacks are public so the registry can see
// which ones a type overrides; only the world calls them.

#include <cstdint>
#include <span>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/value.h"

namespace fw {

class GameObject;
class Transform;
class World;
class Collider;
struct TypeInfo;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Components are allocated from size-class slabs (see component_memory.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const { return *world_; }
    const TypeInfo& typeInfo() const { return *type_; }
    SlotId id() const { return id_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);         // Calls the enable or disable callback as needed.
    bool isLive() const { return live_; }  // Enabled and active in the hierarchy.

    template <class T>
    T* getComponent() const;  // First component of type T on the same object, or null.

    // Lifecycle, in the order of the engine contract.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFixedUpdate() {}  // Each physics step, before contacts.
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onGui() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}

    // Routines stop when the object is deactivated or removed, not when only this is disabled.
    RoutineHandle startRoutine(Routine routine, std::string name = {});
    // Starts the routine registered under `name`; false (with an error logged) when none.
    bool startRoutine(const std::string& name, std::span<const Value> args);
    void stopRoutine(RoutineHandle handle);
    void stopRoutine(const std::string& name);
    void stopAllRoutines();

    // Delayed calls of a registered operation, in game time; they fire even while this is
    // disabled or its object inactive, and are dropped when this is removed.
    void invoke(const std::string& op, double delay);
    void invokeRepeating(const std::string& op, double delay, double rate);
    void cancelInvoke(const std::string& op);
    void cancelInvoke();
    bool isInvoking(const std::string& op) const;

    // Calls a registered operation of this component by name.
    bool call(const std::string& op, std::span<const Value> args = {});

  private:
    friend class World;
    friend class GameObject;
    friend struct SceneFileAccess;
    GameObject* object_ = nullptr;
    World* world_ = nullptr;  // Kept here too: per-frame code reads time through it.
    const TypeInfo* type_ = nullptr;
    SlotId id_;
    std::uint64_t order_ = 0;  // Creation order.
    bool enabled_ = true;
    bool live_ = false;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool removing_ = false;
};

}  // namespace fw
