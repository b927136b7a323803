// ads: the sandbox ad networks' answers for this run.

#include <optional>
#include <string>

#include "apps/fieldwork/harness/commands.h"
#include "apps/fieldwork/harness/errors.h"
#include "apps/fieldwork/harness/handlers.h"
#include "apps/fieldwork/harness/session.h"
#include "apps/fieldwork/harness/values.h"
#include "platform/adnet/sandbox.h"

namespace fw::harness {

namespace {

// Ad timings run on real time, so a duration in frames has no meaning here.
double seconds(const Args& args, std::size_t i) {
    std::string why;
    auto d = parseDuration(args.text(i), why);
    // The lines below dereference d, so they rely on usageError not returning.
    if (!d) args.usageError(why);
    if (d->inFrames) args.usageError("'" + args.text(i) + "': give seconds, not frames");
    return d->seconds;
}

}  // namespace

void cmdAds(Session& session, const Args& args) {
    // This is the widest range any setting takes, enough to read the first three arguments. Each
    // branch then narrows it to its own: fill with a fourth argument passes here but fails there.
    args.count(3, 5);
    auto network = adnet::networkFromKey(args.text(0));
    if (!network) args.usageError("unknown network '" + args.text(0) + "'");
    const std::string& unit = args.text(1);
    adnet::Sandbox& sb = adnet::sandbox(session.world());
    if (args.is(2, "fill")) {
        args.count(3, 3);
        sb.setFill(*network, unit, true);
    } else if (args.is(2, "nofill")) {
        args.count(3, 4);
        // The reason is optional and is an empty string when left out.
        sb.setFill(*network, unit, false, args.size() > 3 ? args.text(3) : std::string());
    } else if (args.is(2, "latency")) {
        args.count(4, 4);
        sb.setLatency(*network, unit, seconds(args, 3));
    } else if (args.is(2, "answer")) {
        args.count(4, 5);
        auto answer = adnet::answerFromName(args.text(3));
        // Answers are keywords, so a quoted token is refused even when its text spells a known
        // one.
        if (!answer || args[3].quoted) args.usageError("unknown answer '" + args.text(3) + "'");
        // Stays empty without a fifth argument, which lets the sandbox tell "no delay given" from
        // a delay of zero.
        std::optional<double> after;
        if (args.size() > 4) after = seconds(args, 4);
        sb.setAnswer(*network, unit, *answer, after);
    } else {
        args.usageError("unknown setting '" + args.text(2) + "'");
    }
}

}  // namespace fw::harness
