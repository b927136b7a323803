// device platform|network|installed|screen: the phone or desktop the game believes it runs on.

#include <set>

#include "apps/fieldwork/harness/commands.h"
#include "apps/fieldwork/harness/errors.h"
#include "apps/fieldwork/harness/handlers.h"
#include "apps/fieldwork/harness/session.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw::harness {

namespace {

int screenSide(const Args& args, std::size_t i) {
    auto n = parseNumber(args.text(i));
    // The parsed number must hold an integer, so 1080.5 is refused, as are 0 and negatives; 100000
    // itself is still accepted. The bounds are tested before the cast below, which therefore
    // always fits an int.
    if (!n || !n->is<std::int64_t>() || n->number() <= 0 || n->number() > 100000)
        args.usageError("screen sides are whole numbers of pixels, got '" + args.text(i) + "'");
    return static_cast<int>(n->number());
}

}  // namespace

void cmdDevice(Session& session, const Args& args) {
    Device& device = session.world().device();
    if (args.is(0, "platform")) {
        args.count(2, 2);
        auto p = parsePlatform(args.text(1));
        if (!p) args.usageError("unknown platform '" + args.text(1) + "'");
        device.setPlatform(*p);
    } else if (args.is(0, "network")) {
        args.count(2, 2);
        auto r = parseReachability(args.text(1));
        if (!r) args.usageError("unknown network '" + args.text(1) + "'");
        device.setReachability(*r);
    } else if (args.is(0, "installed")) {
        // Takes any number of names. The set merges repeats, so "installed a b a" passes two
        // names, and "installed" alone passes an empty set.
        std::set<std::string, std::less<>> packages;
        for (std::size_t i = 1; i < args.size(); ++i) packages.insert(args.text(i));
        device.setInstalledPackages(std::move(packages));
    } else if (args.is(0, "screen")) {
        args.count(3, 3);
        // C++ leaves the order of evaluating the two sides open, so when both are wrong either one
        // may be the side reported.
        device.setScreenSize(screenSide(args, 1), screenSide(args, 2));
    } else {
        args.usageError();
    }
}

}  // namespace fw::harness
