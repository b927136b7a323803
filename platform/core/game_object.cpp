/*
 * Finds objects by path and components by type, and delivers messages through the object tree.
 * Path steps, component lookups and delivery pass over whatever is flagged as removing, though it
 * still sits in the lists until it is taken out. Messages travel over handles resolved just before
 * each call, because a receiver may change the tree. The free functions take handles too, and an
 * empty one does nothing or reads as false.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace fw {

// Component itself is answered without the registry; any other type that is not registered gives
// false.
bool typeIsA(const Component& c, std::type_index type) {
    if (type == typeid(Component)) return true;
    const TypeInfo* t = Registry::get().find(type);
    return t && c.typeInfo().isA(*t);
}

// transform_ is built before parent_, children_ and components_, so its constructor must not read
// those through the reference it receives.
GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void setActive(const ObjectRef& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}

ObjectRef refAt(const std::vector<ObjectRef>& list, std::int64_t index) {
    if (index < 0 || static_cast<std::uint64_t>(index) >= list.size()) return {};
    return list[static_cast<std::size_t>(index)];
}

bool activeInHierarchy(const ObjectRef& object) {
    const GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Set before the world is told, so the lifecycle code sees the new value. Setting the same
    // value again runs nothing.
    activeSelf_ = active;
    world_.onActiveChanged(*this);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

// An empty path gives the object itself, and inactive children are found too. Each step takes the
// first child of that name and never goes back: if two siblings share a name, only the first is
// searched further.
GameObject* GameObject::find(std::string_view relativePath) const {
    const GameObject* at = this;
    while (!relativePath.empty() && at) {
        auto slash = relativePath.find('/');
        std::string_view part = relativePath.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : at->children_)
            if (!c->removing_ && c->name_ == part) {
                next = c;
                break;
            }
        at = next;
        relativePath = slash == std::string_view::npos ? "" : relativePath.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

// Parents come before their children, in sibling order. Without includeInactive, an inactive
// object cuts off its whole subtree.
void GameObject::collect(std::vector<GameObject*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    out.push_back(const_cast<GameObject*>(this));
    for (GameObject* c : children_) c->collect(out, includeInactive);
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->removing_ && c->typeInfo().isA(type)) return c.get();
    return nullptr;
}

int GameObject::deliver(const std::string& op, const Value& arg) {
    // Over handles: a receiver may add or remove components while the message goes round.
    std::vector<SlotId> ids;
    for (const auto& c : components_) ids.push_back(c->id());
    int received = 0;
    for (SlotId id : ids) {
        // Null if an earlier receiver's call has since destroyed it. Components added during the
        // round are not in `ids` and get nothing.
        Component* c = world_.componentAt(id);
        if (!c || c->removing_) continue;
        const OpInfo* info = c->typeInfo().op(op);
        if (!info) continue;
        // Counted before the call, so a failing operation logs its own error but not a missing
        // receiver as well.
        ++received;
        std::span<const Value> args;
        // An operation that takes no arguments is called without the value rather than failing on
        // it.
        if (!arg.isNone() && info->arity > 0) args = std::span<const Value>(&arg, 1);
        CallResult r = info->call(*c, args);
        if (!r.ok)
            world_.log().error("SendMessage " + op + " to " + c->typeInfo().name + ": " + r.error);
    }
    return received;
}

void GameObject::sendMessage(const std::string& op, const Value& arg, bool required) {
    int received = activeInHierarchy_ ? deliver(op, arg) : 0;
    if (required && received == 0) world_.log().error("SendMessage " + op + " has no receiver!");
}

void GameObject::broadcastMessage(const std::string& op, const Value& arg, bool required) {
    std::vector<ObjectRef> targets;
    std::vector<GameObject*> all;
    // The targets are fixed before the first delivery. Each is resolved and its active state
    // tested again below, since an earlier receiver may have removed or deactivated it.
    collect(all, false);
    for (GameObject* o : all) targets.push_back(o->ref());
    int received = 0;
    for (auto& t : targets)
        if (GameObject* o = t.get(); o && o->activeInHierarchy_) received += o->deliver(op, arg);
    if (required && received == 0) world_.log().error("SendMessage " + op + " has no receiver!");
}

GameObject* Scene::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->removing() || r->name() != root) continue;
        if (slash == std::string_view::npos) return r;
        // Unlike the search below a root, this goes on to the next root of the same name: with two
        // roots "UI", "UI/Shop" is found under the second if the first has no Shop.
        if (GameObject* found = r->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace fw
