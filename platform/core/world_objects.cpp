// Objects and components: the slot tables behind handles, the lifecycle on activation,
// deactivation and removal, and template copies.

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/core/world.h"

namespace fw {

// --- handles ---

GameObject* resolveObject(SlotId id) {
    World* w = World::currentOrNull();
    return w ? w->objectAt(id) : nullptr;
}

// Components resolve as objects do, through the current world, so a handle gives null whenever no
// world is current.
Component* resolveComponent(SlotId id) {
    World* w = World::currentOrNull();
    return w ? w->componentAt(id) : nullptr;
}

SlotId slotOf(const GameObject* object) {
    return object ? object->id() : SlotId{};
}
SlotId slotOf(const Component* component) {
    return component ? component->id() : SlotId{};
}

// A handle matches only while its generation equals the slot's. Freeing raises the slot's
// generation, so a handle {5, 3} gives null once slot 5 has moved on to generation 4, even if a
// new object sits there. Generation 0 is refused before any lookup, which is why the freeing code
// skips 0 when the counter wraps.
GameObject* World::objectAt(SlotId id) const {
    if (id.generation == 0 || id.index >= objectSlots_.size()) return nullptr;
    const ObjectSlot& s = objectSlots_[id.index];
    return s.generation == id.generation ? s.object.get() : nullptr;
}

Component* World::componentAt(SlotId id) const {
    if (id.generation == 0 || id.index >= componentSlots_.size()) return nullptr;
    // The slot holds a plain pointer; ownership stays with the object's components_ list, so
    // freeComponent must clear the slot before the component is destroyed.
    const ComponentSlot& s = componentSlots_[id.index];
    return s.generation == id.generation ? s.component : nullptr;
}

// --- creation ---

GameObject& World::newObject(std::string name) {
    std::uint32_t index;
    // The most recently freed slot is reused first. It keeps the generation that freeing raised,
    // so only a brand-new slot takes firstGeneration_.
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(objectSlots_.size());
        objectSlots_.emplace_back().generation = firstGeneration_;
    }
    ObjectSlot& slot = objectSlots_[index];
    slot.object = std::make_unique<GameObject>(*this, std::move(name));
    // The id is set after construction, so the GameObject constructor cannot rely on it.
    slot.object->id_ = SlotId{index, slot.generation};
    ++liveObjects_;
    return *slot.object;
}

// Gives the component its slot and back pointers, then hands ownership to the object. No lifecycle
// callback runs here, so instantiate can fill in the fields before anything is created. The
// address of type is kept, so it must outlive the component.
Component& World::attach(GameObject& object, std::unique_ptr<Component> c, const TypeInfo& type) {
    std::uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(componentSlots_.size());
        componentSlots_.emplace_back().generation = firstGeneration_;
    }
    ComponentSlot& slot = componentSlots_[index];
    slot.component = c.get();
    c->id_ = SlotId{index, slot.generation};
    c->object_ = &object;
    c->world_ = this;
    c->type_ = &type;
    ++liveComponents_;
    // The move comes last because the lines above still use c. The component stays at the same
    // heap address, so the slot's pointer and the returned reference survive growth of the vector.
    object.components_.push_back(std::move(c));
    return *object.components_.back();
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    GameObject& o = newObject(std::move(name));
    if (parent) {
        // A child takes its parent's scene directly and is not added to roots_, which holds only
        // parentless objects.
        o.scene_ = parent->scene_;
        o.parent_ = parent;
        parent->children_.push_back(&o);
    } else {
        placeInScene(o, active_ ? *active_ : *persistent_);
    }
    activateLoaded(o);
    return o;
}

// Sets the scene on the whole subtree but lists only a parentless root. It neither takes the root
// out of an earlier scene nor runs activation; callers do both where needed.
void World::placeInScene(GameObject& root, Scene& scene) {
    std::vector<GameObject*> all;
    root.collect(all, true);
    for (GameObject* o : all) o->scene_ = &scene;
    if (!root.parent_) scene.roots_.push_back(&root);
}

void World::activateLoaded(GameObject& root) {
    refreshActive(root);
}

// On an object active in the hierarchy, onCreate and possibly onEnable run before this returns. On
// an inactive one the component is only attached, and refreshActive creates it when the object
// first becomes active.
Component& GameObject::addComponent(const TypeInfo& type) {
    assert(type.create && "addComponent: the type is abstract or not a component");
    Component& c = world_.attach(*this, type.create(), type);
    world_.onAdded(c);
    return c;
}

void World::onAdded(Component& c) {
    if (!c.object_->activeInHierarchy_) return;
    create(c);
    // The object's state is read again because onCreate may have disabled the component or
    // deactivated its object.
    if (c.enabled_ && c.object_->activeInHierarchy_ && !c.removing_) becomeLive(c);
}

// Runs once per component: callers test created_ or pass a component just attached, and the flag
// is set before onCreate, so a nested refreshActive cannot create it again.
void World::create(Component& c) {
    c.created_ = true;
    // Order number and list entries are taken before onCreate. If A's onCreate adds B, A still
    // precedes B in both order_ and the lists.
    c.order_ = nextOrder_++;
    created_.push_back(&c);
    const TypeInfo& t = *c.type_;
    // Registration ignores enabled_ and live_, so a disabled component stays in these lists until
    // flushRemovals drops it.
    if (t.hasUpdate) updates_.push_back(&c);
    if (t.hasLateUpdate) lateUpdates_.push_back(&c);
    if (t.hasGui) guis_.push_back(&c);
    if (t.hasFixedUpdate) fixedUpdates_.push_back(&c);
    c.onCreate();
}

// --- liveness ---

void World::becomeLive(Component& c) {
    if (c.live_) return;
    // The flag changes before the callback, so a nested call during onEnable returns at once
    // instead of enabling twice.
    c.live_ = true;
    // startQueued_ keeps a component that is disabled and enabled again before its start from
    // being queued twice. The queue holds ids, so an entry whose component has been freed resolves
    // to null.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(c.id_);
    }
    c.onEnable();
}

void World::becomeUnlive(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    c.onDisable();
}

// Recomputes "active in the hierarchy" below root and runs the callbacks of what changed:
// activation parent first (created, then enabled, per component), deactivation children first.
void World::refreshActive(GameObject& root) {
    std::vector<GameObject*> all;
    root.collect(all, true);
    std::vector<GameObject*> activated, deactivated;
    for (GameObject* o : all) {
        // Reads the parent's flag as already recomputed, so collect must list parents before
        // children. A root counts as having an active parent once it belongs to a scene.
        bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : o->scene_ != nullptr;
        bool now = o->activeSelf_ && parentActive && !o->removing_ && o->scene_ &&
                   o->scene_ != templateScene();
        // Only real changes get callbacks. If A is switched off and its child B already had
        // activeSelf_ false, B was inactive before and after, so only A is deactivated.
        if (now == o->activeInHierarchy_) continue;
        // Flags for the whole subtree are settled before the first callback, so callbacks see the
        // new state everywhere in it.
        o->activeInHierarchy_ = now;
        (now ? activated : deactivated).push_back(o);
    }
    for (auto it = deactivated.rbegin(); it != deactivated.rend(); ++it) {
        GameObject* o = *it;
        // Routines stop before any onDisable on this object. Disabling a single component through
        // onEnabledChanged does not stop its routines; deactivating the object does.
        for (auto& c : o->components_) routines_.stopAll(c->id_);
        for (auto& c : o->components_)
            if (!o->activeInHierarchy_) becomeUnlive(*c);
    }
    for (GameObject* o : activated) {
        // Callbacks may change the hierarchy: each object is checked again when its turn comes.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            // An index with a fresh size check is needed because onCreate or onEnable may add
            // components and move the vector's storage. One added that way has already gone
            // through onAdded, so on reaching it create is skipped and becomeLive returns at once.
            if (!o->activeInHierarchy_) break;
            Component& c = *o->components_[i];
            if (c.removing_) continue;
            // On a later activation created_ is already set, so the component is only enabled
            // again and onCreate does not repeat.
            if (!c.created_) create(c);
            if (c.enabled_ && o->activeInHierarchy_ && !c.removing_) becomeLive(c);
        }
    }
}

void World::onActiveChanged(GameObject& object) {
    refreshActive(object);
}

void World::onEnabledChanged(Component& c) {
    // A change made before creation or while the object is inactive runs no callback; enabled_ is
    // read when the object next becomes active.
    if (!c.created_ || c.removing_ || !c.object_->activeInHierarchy_) return;
    if (c.enabled_)
        becomeLive(c);
    else
        becomeUnlive(c);
}

// --- removal ---

void World::destroy(GameObject& object) {
    if (object.removing_) return;
    removals_.push_back(object.ref());
}

void World::destroy(Component& component) {
    if (component.removing_) return;
    componentRemovals_.push_back(component.id_);
}

void World::destroy(GameObject& object, double delay) {
    if (delay <= 0) return destroy(object);
    // The due time is absolute: a delay of 2 requested at time 5 is stored as 7 and compared with
    // the clock at each flush.
    timedRemovals_.emplace_back(object.ref(), time_.time + delay);
}

// Gives up the slot only; the component itself dies when its unique_ptr leaves components_.
void World::freeComponent(Component& c) {
    ComponentSlot& slot = componentSlots_[c.id_.index];
    slot.component = nullptr;
    // The largest generation wraps to 0, which lookups treat as no handle, so it is moved on to 1.
    if (++slot.generation == 0) slot.generation = 1;
    freeComponents_.push_back(c.id_.index);
    --liveComponents_;
}

void World::freeObject(GameObject& object) {
    // Component slots go first and the object's generation is raised before its memory is touched,
    // so handles to any of them already give null when the destructors run.
    for (auto& c : object.components_) freeComponent(*c);
    ObjectSlot& slot = objectSlots_[object.id_.index];
    if (++slot.generation == 0) slot.generation = 1;
    freeObjects_.push_back(object.id_.index);
    --liveObjects_;
    // Last: `object` is gone after this, or waits in released_.
    if (deferRelease_)
        released_.push_back({time_.frameCount, std::move(slot.object)});
    else
        slot.object.reset();
}

// Destroys at most count waiting objects and stops at the first one from the current frame.
// Entries are appended with the frame count of their release, so everything behind that one is at
// least as new.
void World::releaseSome(std::size_t count) {
    // Oldest first (a subtree was queued children before parents), and none of this frame's. A
    // destructor may not touch the queue while it changes, so each object leaves it first.
    for (; count > 0 && !released_.empty() && released_.front().frame < time_.frameCount; --count) {
        std::unique_ptr<GameObject> object = std::move(released_.front().object);
        released_.pop_front();
        object.reset();
    }
}

// Disable and destroy callbacks children first; the subtree leaves its parent or scene. Its
// memory is freed later by the flush, after the per-frame lists dropped it.
void World::removeNow(GameObject& root) {
    std::vector<GameObject*> all;
    root.collect(all, true);
    for (GameObject* o : all) {
        // The whole subtree is marked before any callback, so a destroy call on any part of it
        // during onDisable or onDestroy returns without queuing it again.
        o->removing_ = true;
        for (auto& c : o->components_) c->removing_ = true;
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) {
            routines_.stopAll(c->id_);
            becomeUnlive(*c);
        }
        // All components of the object are disabled before the first onDestroy on it, so a
        // component being destroyed finds its siblings already off.
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_)
            if (c->created_) c->onDestroy();
    }
    if (root.parent_) {
        // Detaching keeps subtrees from being freed twice. If child B was queued before its parent
        // A, B has left A's children by the time A is collected. Links below the root stay, as the
        // flush collects the subtree again to free it.
        std::erase(root.parent_->children_, &root);
        root.parent_ = nullptr;
    } else if (root.scene_) {
        std::erase(root.scene_->roots_, &root);
    }
}

// Frees a subtree with no callbacks and without detaching it from a parent, a scene or the update
// lists. It therefore fits only objects that were never created or listed there; for others, those
// places would keep dangling pointers.
void World::discard(GameObject& root) {
    std::vector<GameObject*> all;
    root.collect(all, true);
    for (auto it = all.rbegin(); it != all.rend(); ++it) freeObject(**it);
}

void World::flushRemovals() {
    // The small tolerance absorbs rounding: a delay of 0.2 requested at time 0.1 is due at
    // 0.30000000000000004, yet still counts as due at 0.3. The erase below uses the same test, so
    // what was queued is exactly what leaves the timed list.
    for (auto& [ref, due] : timedRemovals_)
        if (ref && time_.time + 1e-9 >= due) removals_.push_back(ref);
    std::erase_if(timedRemovals_,
                  [this](const auto& e) { return !e.first || time_.time + 1e-9 >= e.second; });
    if (removals_.empty() && componentRemovals_.empty()) return;

    std::vector<Component*> freedComponents;
    std::vector<GameObject*> freedRoots;
    // Removal callbacks may request more removals; they are handled in the same flush.
    while (!removals_.empty() || !componentRemovals_.empty()) {
        // The batch is swapped out so that callbacks can queue more removals without disturbing
        // the loop over it; the outer loop then picks those up.
        auto comps = std::exchange(componentRemovals_, {});
        for (SlotId id : comps) {
            // A component may have been queued twice, or have gone with its object in an earlier
            // round; either way it is skipped and onDestroy runs once.
            Component* c = componentAt(id);
            if (!c || c->removing_) continue;
            c->removing_ = true;
            routines_.stopAll(id);
            becomeUnlive(*c);
            if (c->created_) c->onDestroy();
            freedComponents.push_back(c);
        }
        auto objs = std::exchange(removals_, {});
        for (auto& ref : objs) {
            // A root below an earlier one is already marked and goes with it.
            GameObject* o = ref.get();
            if (!o || o->removing_) continue;
            removeNow(*o);
            freedRoots.push_back(o);
        }
    }
    // The lists must drop every removed component before any memory goes.
    auto gone = [](Component* c) { return c->removing_; };
    for (auto* list : {&created_, &updates_, &lateUpdates_, &guis_, &fixedUpdates_})
        std::erase_if(*list, gone);
    // Invocations refer to components by id, so this must run while ids of removed components
    // still resolve or already give null; both cases drop the entry.
    std::erase_if(invocations_, [this](const Invocation& i) {
        Component* c = componentAt(i.component);
        return !c || c->removing_;
    });
    // Single components go before whole objects because this loop reads c->object_, which the next
    // loop may free.
    for (Component* c : freedComponents) {
        GameObject& o = *c->object_;
        if (o.removing_) continue;  // Freed with its object below.
        freeComponent(*c);
        std::erase_if(o.components_, [c](const auto& p) { return p.get() == c; });
    }
    for (GameObject* r : freedRoots) {
        // The subtree is gathered before anything is freed, then released from the back so that
        // children go before their parents.
        std::vector<GameObject*> all;
        r->collect(all, true);
        for (auto it = all.rbegin(); it != all.rend(); ++it) freeObject(**it);
    }
}

// --- template copies ---

namespace {
// Points references at the copies. An id found in the maps lay inside the copied hierarchy and is
// replaced; any other id is kept, so references to outside objects still lead to the same target.
// Lists and maps are searched recursively.
void remap(Value& v, const std::unordered_map<std::uint64_t, SlotId>& objects,
           const std::unordered_map<std::uint64_t, SlotId>& components) {
    // Index and generation are packed into one key: index 2 with generation 3 gives 2 * 2^32 + 3 =
    // 8589934595. Including the generation keeps a stale handle from matching the slot's present
    // occupant.
    auto key = [](SlotId id) { return (std::uint64_t{id.index} << 32) | id.generation; };
    if (auto* o = std::get_if<ObjectValue>(&v.v)) {
        if (auto it = objects.find(key(o->id)); it != objects.end()) o->id = it->second;
    } else if (auto* c = std::get_if<ComponentValue>(&v.v)) {
        if (auto it = components.find(key(c->id)); it != components.end()) c->id = it->second;
    } else if (auto* l = std::get_if<ValueList>(&v.v)) {
        for (auto& x : *l) remap(x, objects, components);
    } else if (auto* m = std::get_if<ValueMap>(&v.v)) {
        for (auto& [k, x] : *m) remap(x, objects, components);
    }
}
}  // namespace

// Works in passes: build all objects and components, copy the fields with references remapped,
// place the root, then activate. Callbacks come last, so onCreate sees finished fields and a
// complete hierarchy.
GameObject& World::instantiate(const GameObject& original, GameObject* parent) {
    auto key = [](SlotId id) { return (std::uint64_t{id.index} << 32) | id.generation; };
    std::unordered_map<std::uint64_t, SlotId> objects, components;
    std::vector<std::pair<const Component*, Component*>> pairs;

    // First the whole hierarchy, so every reference inside it has its copy to point to.
    std::function<GameObject&(const GameObject&, GameObject*)> copy =
        [&](const GameObject& src, GameObject* into) -> GameObject& {
        // newObject is used rather than createObject, which would place and activate each object
        // before its fields were filled in.
        GameObject& dst = newObject(src.name_);
        dst.tag_ = src.tag_;
        dst.layer_ = src.layer_;
        dst.activeSelf_ = src.activeSelf_;
        dst.transform_.setLocalPosition(src.transform_.localPosition());
        dst.transform_.setLocalRotation(src.transform_.localRotation());
        dst.transform_.setLocalScale(src.transform_.localScale());
        if (into) {
            dst.parent_ = into;
            into->children_.push_back(&dst);
        }
        objects[key(src.id_)] = dst.id_;
        for (const auto& c : src.components_) {
            // Components being removed or without a factory get no copy, so a reference to one
            // keeps pointing at the original.
            if (c->removing_ || !c->type_->create) continue;
            Component& nc = attach(dst, c->type_->create(), *c->type_);
            nc.enabled_ = c->enabled_;
            components[key(c->id_)] = nc.id_;
            pairs.emplace_back(c.get(), &nc);
        }
        for (GameObject* child : src.children_)
            if (!child->removing_) copy(*child, &dst);
        return dst;
    };
    GameObject& root = copy(original, nullptr);
    // The copy keeps the original's world pose when it is not placed under a parent.
    if (!parent) {
        // Position and rotation are replaced by world values because the copy has lost its
        // original parent: a child at local x 1 under a parent moved to x 10 comes out at 11. The
        // scale stays the local one copied above.
        root.transform_.setLocalPosition(original.transform_.position());
        root.transform_.setLocalRotation(original.transform_.rotation());
    }
    for (auto& [src, dst] : pairs) {
        for (const FieldInfo* f : src->type_->allFields()) {
            Value v = f->get(*src);
            remap(v, objects, components);
            f->set(*dst, v);
        }
    }
    if (parent) {
        root.parent_ = parent;
        parent->children_.push_back(&root);
        placeInScene(root, *parent->scene_);
    } else {
        placeInScene(root, active_ ? *active_ : *persistent_);
    }
    refreshActive(root);
    return root;
}

// --- queries ---

std::vector<Component*> World::componentsOfType(const TypeInfo& type, bool liveOnly) const {
    std::vector<Component*> out;
    if (liveOnly) {
        // created_ is filled as order numbers are handed out and erasing keeps its sequence, so
        // this branch needs no sort.
        for (Component* c : created_)
            if (c->live_ && !c->removing_ && c->type_->isA(type)) out.push_back(c);
        return out;
    }
    for (Scene* s : loadedScenes()) {
        for (GameObject* r : s->roots_) {
            for (Component* c : r->getComponentsInChildren<Component>(true))
                if (c->type_->isA(type)) out.push_back(c);
        }
    }
    // Stability matters because two never-created components compare as equal and must keep their
    // hierarchy order. Orders 5, 0, 2, 0 come out as 2, 5, 0, 0.
    std::stable_sort(out.begin(), out.end(), [](Component* a, Component* b) {
        // Never-created components sort after created ones, in hierarchy order.
        if (a->order_ == 0 || b->order_ == 0) return a->order_ != 0 && b->order_ == 0;
        return a->order_ < b->order_;
    });
    return out;
}

void World::dontDestroyOnLoad(GameObject& object) {
    // A child cannot change scene alone, so the topmost ancestor moves with everything below it.
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == persistent_) return;
    // placeInScene only adds, so the old scene must drop the root first; otherwise unloading that
    // scene would remove it after all. No activation runs, so the objects keep their state and get
    // no callbacks.
    if (root->scene_) std::erase(root->scene_->roots_, root);
    placeInScene(*root, *persistent_);
}

}  // namespace fw
