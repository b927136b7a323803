// press, key, axis: held input for a duration (one frame by default), then released.

#include "apps/fieldwork/harness/commands.h"
#include "apps/fieldwork/harness/errors.h"
#include "apps/fieldwork/harness/handlers.h"
#include "apps/fieldwork/harness/session.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace fw::harness {

namespace {

Duration holdFor(const Args& args, std::size_t i) {
    if (i >= args.size()) return Duration{true, 0, 1};
    std::string why;
    auto d = parseDuration(args.text(i), why);
    if (!d) args.usageError(why);
    return *d;
}

}  // namespace

// The release is queued after the hold; the next frame that runs samples it.
void cmdPress(Session& session, const Args& args) {
    args.count(1, 2);
    Input& input = session.world().input();
    input.queueVirtualButton(args.text(0), true);
    session.advance(holdFor(args, 1));
    input.queueVirtualButton(args.text(0), false);
}

void cmdKey(Session& session, const Args& args) {
    args.count(1, 2);
    Input& input = session.world().input();
    input.queueKey(args.text(0), true);
    session.advance(holdFor(args, 1));
    input.queueKey(args.text(0), false);
}

void cmdAxis(Session& session, const Args& args) {
    args.count(2, 3);
    auto n = args[1].quoted ? std::nullopt : parseNumber(args.text(1));
    if (!n) args.usageError("axis value '" + args.text(1) + "' is not a number");
    Input& input = session.world().input();
    input.setAxisOverride(args.text(0), static_cast<float>(n->number()));
    session.advance(holdFor(args, 2));
    input.clearAxisOverride(args.text(0));
}

}  // namespace fw::harness
