/*
 * Turns names from the game's registry into values, and loosely typed values into plain C++ ones.
 * A lookup that finds no type or field, and a conversion that meets another kind of value, both
 * give a neutral result (an empty Value, false, 0, null or an empty list), so calls can be chained
 * without checks between them. References are held as ids and are resolved at each call.
 */
#include "apps/fieldwork/autopilot/registry_read.h"

#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace fw::autopilot {

Value readField(const Component& c, GameField field) {
    const FieldInfo* f = c.typeInfo().field(nameOf(field));
    return f ? f->get(c) : Value();
}

Value readStatic(GameStatic field) {
    const TypeInfo* t = Registry::get().find(ownerOf(field));
    const StaticFieldInfo* f = t ? t->staticField(nameOf(field)) : nullptr;
    return f ? f->get() : Value();
}

bool asBool(const Value& v) {
    const bool* b = v.as<bool>();
    return b && *b;
}

double asNumber(const Value& v) {
    return v.isNumber() ? v.number() : 0;
}

GameObject* asObject(const Value& v) {
    // A component reference is accepted too and leads to the object it sits on.
    if (const auto* o = v.as<ObjectValue>()) return resolveObject(o->id);
    if (const auto* c = v.as<ComponentValue>()) {
        Component* comp = resolveComponent(c->id);
        return comp ? &comp->gameObject() : nullptr;
    }
    return nullptr;
}

Component* asComponent(const Value& v) {
    const auto* c = v.as<ComponentValue>();
    return c ? resolveComponent(c->id) : nullptr;
}

std::vector<Value> asList(const Value& v) {
    const ValueList* l = v.as<ValueList>();
    return l ? *l : std::vector<Value>{};
}

std::vector<Component*> liveOfType(World& world, GameClass type) {
    const TypeInfo* t = Registry::get().find(nameOf(type));
    return t ? world.componentsOfType(*t, true) : std::vector<Component*>{};
}

Component* firstOfType(World& world, GameClass type) {
    auto all = liveOfType(world, type);
    return all.empty() ? nullptr : all.front();
}

Component* componentOn(const GameObject& object, GameClass type) {
    const TypeInfo* t = Registry::get().find(nameOf(type));
    if (!t) return nullptr;
    return object.getComponent(*t);
}

Component* componentBelow(const GameObject& object, GameClass type, bool includeInactive) {
    // An inactive object ends the search for its whole branch. Otherwise the object itself is
    // tried first, then each child's subtree in full before the next child.
    if (!includeInactive && !object.activeInHierarchy()) return nullptr;
    if (Component* c = componentOn(object, type)) return c;
    for (GameObject* child : object.transform().children())
        if (Component* c = componentBelow(*child, type, includeInactive)) return c;
    return nullptr;
}

}  // namespace fw::autopilot
