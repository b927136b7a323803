// call, set, click: registered operations and fields, and taps on buttons.

#include <vector>

#include "apps/fieldwork/harness/commands.h"
#include "apps/fieldwork/harness/errors.h"
#include "apps/fieldwork/harness/handlers.h"
#include "apps/fieldwork/harness/members.h"
#include "apps/fieldwork/harness/session.h"
#include "platform/core/world.h"

namespace fw::harness {

void cmdCall(Session& session, const Args& args) {
    args.count(1, 64);
    MemberName name = parseMemberName(args.text(0));
    std::vector<Value> values;
    for (std::size_t i = 1; i < args.size(); ++i) values.push_back(session.value(args[i]));
    CallResult r = callOperation(session.world(), name, values);
    if (!r.ok) throw ScriptError{name.type + "." + name.member + ": " + r.error};
}

void cmdSet(Session& session, const Args& args) {
    args.count(2, 2);
    writeField(session.world(), parseMemberName(args.text(0)), session.value(args[1]));
}

// The first component with a registered "click" operation does what a tap on it does; the
// object must be active and the component live, as a tap could not reach it otherwise.
void cmdClick(Session& session, const Args& args) {
    args.count(1, 1);
    const std::string& path = args.text(0);
    GameObject* o = session.world().find(path);
    if (!o) throw ScriptError{"no object at " + path};
    for (const auto& c : o->components()) {
        const OpInfo* op = c->typeInfo().op("click");
        if (!op) continue;
        if (!c->isLive())
            throw ScriptError{path + " is not active (or its " + c->typeInfo().name +
                              " is disabled): a tap cannot reach it"};
        CallResult r = op->call(*c, {});
        if (!r.ok) throw ScriptError{c->typeInfo().name + ".click: " + r.error};
        return;
    }
    throw ScriptError{path + " has no component with a click operation"};
}

}  // namespace fw::harness
