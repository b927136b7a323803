/*
 * Stores one description per registered type and answers lookups by name or C++ type. Registration
 * adds entries during static initialisation; the first lookup afterwards links each entry to its
 * base, and member searches then climb those links from derived to base. Component is registered
 * here as the root, so its enabled field is inherited by the component types linked to it.
 */
#include "platform/core/registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace fw {

// Built on first call, so registrations in other source files can use it whatever order static
// initialisation takes.
Registry& Registry::get() {
    static Registry registry;
    return registry;
}

TypeInfo& Registry::add(std::string name, std::type_index type) {
    if (byName_.count(name)) {
        std::fprintf(stderr, "fieldwork: type %s registered twice\n", name.c_str());
        std::abort();
    }
    // Held by pointer so that the address survives growth of the vector: both maps, the base links
    // and the returned reference depend on it.
    types_.push_back(std::make_unique<TypeInfo>());
    TypeInfo& t = *types_.back();
    t.name = std::move(name);
    t.type = type;
    // Only a default: the registrar or TypeBuilder::base() may replace it before the first lookup
    // links the types.
    t.baseType = typeid(Component);
    byName_[t.name] = &t;
    byType_.emplace(type, &t);
    // A type added after a lookup makes the next lookup link everything again.
    linked_ = false;
    return t;
}

// Bases are linked lazily: registrations run in static initialisation, in no fixed order.
void Registry::link() {
    if (linked_) return;
    for (auto& t : types_) {
        t->base = nullptr;
        if (t->type == typeid(Component)) continue;
        auto it = byType_.find(t->baseType);
        // An unregistered base leaves the link null and ends the chain there. A type must not
        // become its own base, or the searches would never end.
        if (it != byType_.end() && it->second != t.get()) t->base = it->second;
    }
    linked_ = true;
}

const TypeInfo* Registry::find(std::string_view name) {
    link();
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) {
    link();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() {
    link();
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

// The most derived type is searched first, so its field hides a base field of the same name. For
// BoxCollider, "isTrigger" is not among its own fields and is found one step up, in Collider.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

const StaticFieldInfo* TypeInfo::staticField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->statics)
            if (f.name == n) return &f;
    return nullptr;
}

const StaticOpInfo* TypeInfo::staticOp(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& o : t->staticOps)
            if (o.name == n) return &o;
    return nullptr;
}

// Comparing addresses is enough, as the registry hands out the same entry for a type each time.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// The chain is gathered from derived to base and read backwards: BoxCollider gives enabled,
// isTrigger, center, size. A name declared at two levels appears twice.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

bool componentIsA(SlotId component, std::type_index type) {
    Component* c = resolveComponent(component);
    return c && typeIsA(*c, type);
}

// Takes the first match in the object's component order. A missing object and a missing component
// both give the empty id.
SlotId firstComponentOf(SlotId object, std::type_index type) {
    GameObject* o = resolveObject(object);
    if (!o) return {};
    for (const auto& c : o->components())
        if (typeIsA(*c, type)) return c->id();
    return {};
}

// The base of every component: its enabled flag is a field like any other.
namespace {
struct ComponentRegistration {
    ComponentRegistration() {
        TypeInfo& t = Registry::get().add("Component", typeid(Component));
        t.fields.push_back({"enabled", "bool",
                            [](const Component& c) { return Value(c.enabled()); },
                            [](Component& c, const Value& v) {
                                bool b;
                                // A value of the wrong type returns false before the flag is
                                // touched.
                                if (!Codec<bool>::from(v, b)) return false;
                                c.setEnabled(b);
                                return true;
                            }});
    }
} componentRegistration;
}  // namespace

}  // namespace fw
