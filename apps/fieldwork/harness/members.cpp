/*
 * Resolves a script's member name in steps: parseMemberName splits the text, the registry gives
 * the type, the type gives the member, and componentFor finds the component to act on. Reading,
 * writing and calling share one rule when a name is both a component member and a class-wide one:
 * the component member wins, unless no path was given and no component of the type is found. A
 * change to that rule has to be made in all three.
 */
#include "apps/fieldwork/harness/members.h"

#include "apps/fieldwork/harness/errors.h"
#include "platform/core/world.h"

namespace fw::harness {

namespace {

const TypeInfo& requireType(const std::string& name) {
    const TypeInfo* t = Registry::get().find(name);
    if (!t) throw ScriptError{"unknown type '" + name + "'"};
    return *t;
}

// Lists the names for the "has no field" error. Class-wide fields are gathered by walking the base
// chain from the type itself upwards.
std::string fieldNames(const TypeInfo& t) {
    std::string s;
    for (const FieldInfo* f : t.allFields()) s += (s.empty() ? "" : ", ") + f->name;
    for (const TypeInfo* b = &t; b; b = b->base)
        for (const auto& f : b->statics) s += (s.empty() ? "" : ", ") + f.name;
    return s.empty() ? "none" : s;
}

std::string opNames(const TypeInfo& t) {
    std::string s;
    for (const TypeInfo* b = &t; b; b = b->base) {
        for (const auto& o : b->ops) s += (s.empty() ? "" : ", ") + o.name;
        for (const auto& o : b->staticOps) s += (s.empty() ? "" : ", ") + o.name;
    }
    return s.empty() ? "none" : s;
}

// An expectation failure carries both what was wanted and what was found; a script error has room
// only for the latter. It never returns, so callers may dereference the pointer they have just
// tested.
[[noreturn]] void missing(Missing how, const std::string& what, const std::string& found) {
    if (how == Missing::ExpectFailure) throw ExpectFailure{what, found};
    throw ScriptError{found};
}

// The component a member name refers to when it is not class-wide.
Component& componentFor(World& world, const MemberName& name, const TypeInfo& type, Missing how) {
    // With a path only that object is searched; there is no fallback to a component elsewhere.
    if (!name.path.empty()) {
        GameObject* o = world.find(name.path);
        if (!o) missing(how, "an object at " + name.path, "no object at " + name.path);
        Component* c = o->getComponent(type);
        if (!c)
            missing(how, "a " + type.name + " on " + name.path, name.path + " has no " + type.name);
        return *c;
    }
    auto live = world.componentsOfType(type, true);
    if (live.empty()) missing(how, "a live " + type.name, "no live component of type " + type.name);
    return *live.front();
}

}  // namespace

// Splits at the last colon and then at the first dot after it, so a path may itself hold colons
// and dots: "A/B.1:Door.open" gives path "A/B.1", type "Door" and member "open".
MemberName parseMemberName(std::string_view text) {
    MemberName n;
    std::string_view rest = text;
    if (auto colon = text.rfind(':'); colon != std::string_view::npos) {
        n.path = std::string(text.substr(0, colon));
        rest = text.substr(colon + 1);
        if (n.path.empty()) throw ScriptError{"empty object path in '" + std::string(text) + "'"};
    }
    auto dot = rest.find('.');
    // Refuses a missing dot, an empty type (".open") and an empty member ("Door.").
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size())
        throw ScriptError{"expected [PATH:]TYPE.NAME, got '" + std::string(text) + "'"};
    n.type = std::string(rest.substr(0, dot));
    n.member = std::string(rest.substr(dot + 1));
    return n;
}

// The how argument covers only a missing object or component. An unknown type or field is a script
// error even for a command that observes, since the script itself is wrong.
Value readField(World& world, const MemberName& name, Missing how) {
    const TypeInfo& type = requireType(name.type);
    if (const FieldInfo* f = type.field(name.member)) {
        if (name.path.empty() && type.staticField(name.member) &&
            world.componentsOfType(type, true).empty())
            return type.staticField(name.member)->get();
        return f->get(componentFor(world, name, type, how));
    }
    if (const StaticFieldInfo* s = type.staticField(name.member)) return s->get();
    throw ScriptError{type.name + " has no field '" + name.member +
                      "' (fields: " + fieldNames(type) + ")"};
}

void writeField(World& world, const MemberName& name, const Value& value) {
    const TypeInfo& type = requireType(name.type);
    const FieldInfo* f = type.field(name.member);
    const StaticFieldInfo* s = type.staticField(name.member);
    if (f && !(s && name.path.empty() && world.componentsOfType(type, true).empty())) {
        Component& c = componentFor(world, name, type, Missing::ScriptError);
        // A false answer from set is reported as a value of the wrong kind, naming the kind the
        // field takes.
        if (!f->set(c, value))
            throw ScriptError{type.name + "." + f->name + " takes " + f->kind + ", not " +
                              toDisplay(value)};
        return;
    }
    if (s) {
        if (!s->set(value))
            throw ScriptError{type.name + "." + s->name + " takes " + s->kind + ", not " +
                              toDisplay(value)};
        return;
    }
    throw ScriptError{type.name + " has no field '" + name.member +
                      "' (fields: " + fieldNames(type) + ")"};
}

// Throws only when the name cannot be resolved. A failure of the operation itself comes back in
// the CallResult, and the caller must check ok.
CallResult callOperation(World& world, const MemberName& name, std::span<const Value> args) {
    const TypeInfo& type = requireType(name.type);
    const OpInfo* op = type.op(name.member);
    const StaticOpInfo* sop = type.staticOp(name.member);
    if (op && !(sop && name.path.empty() && world.componentsOfType(type, true).empty()))
        return op->call(componentFor(world, name, type, Missing::ScriptError), args);
    if (sop) return sop->call(args);
    throw ScriptError{type.name + " has no operation '" + name.member +
                      "' (operations: " + opNames(type) + ")"};
}

}  // namespace fw::harness
