/*
 * Checks and performs calls that are described by a target, an optional component type and an
 * operation name. checkBinding is satisfied by the first component that fits, while invoke without
 * a component type calls every one that fits. Failures are logged to the current world, and
 * without a world invoke returns silently.
 */
#include "platform/core/binding.h"

#include "platform/core/world.h"

namespace fw {

std::string checkBinding(const Binding& b) {
    GameObject* o = b.target.get();
    if (!o) return "binding target is missing";
    for (const auto& c : o->components()) {
        if (!b.component.empty() && c->typeInfo().name != b.component) continue;
        if (c->typeInfo().op(b.op)) return {};
    }
    return "binding target " + o->path() + " has no " +
           (b.component.empty() ? std::string("component") : b.component) + " with operation " +
           b.op;
}

void invoke(const Binding& b) {
    GameObject* o = b.target.get();
    World* w = World::currentOrNull();
    if (!w) return;
    if (!o) {
        w->log().error("Binding " + b.op + ": target is missing");
        return;
    }
    std::vector<SlotId> ids;
    // Ids instead of pointers, because a called operation may add or remove components; each id is
    // resolved again right before its call.
    for (const auto& c : o->components()) ids.push_back(c->id());
    bool any = false;
    for (SlotId id : ids) {
        Component* c = resolveComponent(id);
        if (!c || (!b.component.empty() && c->typeInfo().name != b.component)) continue;
        const OpInfo* op = c->typeInfo().op(b.op);
        if (!op) continue;
        any = true;
        std::span<const Value> args;
        // An operation of arity 0 gets no argument even when the binding carries one.
        if (!b.arg.isNone() && op->arity > 0) args = std::span<const Value>(&b.arg, 1);
        CallResult r = op->call(*c, args);
        if (!r.ok) w->log().error("Binding " + c->typeInfo().name + "." + b.op + ": " + r.error);
        if (!b.component.empty()) break;
    }
    if (!any) w->log().error("Binding " + b.op + ": " + o->path() + " has no such operation");
}

void invoke(const std::vector<Binding>& bindings) {
    // A copy: a call may change the list it came from (a button rebinding itself).
    auto copy = bindings;
    for (const auto& b : copy) invoke(b);
}

}  // namespace fw
