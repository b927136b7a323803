#pragma once
// A scene object: name, tag, layer, own active flag, transform, ordered children and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/core/value.h"

namespace fw {

class Component;
class World;
class Scene;
struct TypeInfo;

bool typeIsA(const Component& c, std::type_index type);  // Registered type check.

class GameObject {
  public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);  // Runs the lifecycle of everything that changes liveness.

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    Scene* scene() const { return scene_; }
    SlotId id() const { return id_; }
    ObjectRef ref() const { return ObjectRef(id_); }
    bool removing() const { return removing_; }  // Removal requested, takes effect at frame end.

    // The path from the scene root: names joined by '/'.
    std::string path() const;
    // The descendant at a relative path of names joined by '/', or null.
    GameObject* find(std::string_view relativePath) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* getComponent(const TypeInfo& type) const;
    template <class T>
    T* getComponent() const;  // First component of type T, or null.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;  // Itself first.
    template <class T>
    T* getComponentInParent() const;  // Itself first.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T& addComponent();
    Component& addComponent(const TypeInfo& type);  // The type must be creatable.

    // Calls operation `op` on every component that has it; only objects active in the hierarchy
    // receive messages. With `required` and no receiver, logs "SendMessage N has no receiver!".
    void sendMessage(const std::string& op, const Value& arg = {}, bool required = true);
    void broadcastMessage(const std::string& op, const Value& arg = {}, bool required = true);

  private:
    friend class World;
    friend class Transform;
    friend class Scene;
    friend struct SceneFileAccess;
    void collect(std::vector<GameObject*>& out, bool includeInactive) const;
    int deliver(const std::string& op, const Value& arg);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool removing_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;  // Owned by the world; order is the sibling order.
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    SlotId id_;
};

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->removing_ && typeIsA(*c, typeid(T))) return static_cast<T*>(c.get());
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<GameObject*> all;
    collect(all, includeInactive);
    for (GameObject* o : all)
        if (T* c = o->getComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* c = o->getComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> all;
    collect(all, includeInactive);
    std::vector<T*> out;
    for (GameObject* o : all)
        for (const auto& c : o->components_)
            if (!c->removing_ && typeIsA(*c, typeid(T))) out.push_back(static_cast<T*>(c.get()));
    return out;
}

template <class T>
T& GameObject::addComponent() {
    return static_cast<T&>(addComponent(Registry::get().of<T>()));
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

// Sets the own active flag of the object the handle names; nothing when it reads empty.
void setActive(const ObjectRef& object, bool active);

// Sets the own active flag of the component's object; nothing when the handle reads empty.
template <class T>
void setActive(const Ref<T>& component, bool active) {
    if (T* c = component.get()) c->gameObject().setActive(active);
}

// Whether the handle names an object that is active in the hierarchy (false when empty).
bool activeInHierarchy(const ObjectRef& object);

// The handle at `index` of a list a scene set, or an empty handle when the list has no such entry
// (a negative index included): scenes may list fewer objects than the code asks for.
ObjectRef refAt(const std::vector<ObjectRef>& list, std::int64_t index);

}  // namespace fw
