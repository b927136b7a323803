// tap: a person's tap on the screen, by the label they read or at a pixel, sent as the window
// sends a mouse click: the pointer moves there and goes down, one frame later up, and the
// release clicks through the event system what lies on top at that point; one more frame
// samples the release.

#include <cmath>

#include "apps/fieldwork/harness/commands.h"
#include "apps/fieldwork/harness/errors.h"
#include "apps/fieldwork/harness/handlers.h"
#include "apps/fieldwork/harness/session.h"
#include "platform/core/ui/pointer_tap.h"
#include "platform/core/ui/tap_target.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/input/input.h"

namespace fw::harness {

namespace {

void tapAt(Session& session, Vec2 p) {
    Input& input = session.world().input();
    PointerPress press;
    input.queuePointer(p);
    input.queuePointerButton(0, true);
    press.down(p);
    session.advanceFrames(1);
    input.queuePointerButton(0, false);
    press.up(p);
    // The release is sampled before anything else the script queues, as no finger taps twice
    // within one frame.
    session.advanceFrames(1);
}

std::string joined(const std::vector<std::string>& labels) {
    std::string s;
    for (const std::string& l : labels) s += (s.empty() ? "\"" : ", \"") + l + "\"";
    return s.empty() ? "none" : s;
}

}  // namespace

void cmdTap(Session& session, const Args& args) {
    args.count(1, 2);
    World& world = session.world();
    if (args.size() == 2) {
        auto x = args[0].quoted ? std::nullopt : parseNumber(args.text(0));
        auto y = args[1].quoted ? std::nullopt : parseNumber(args.text(1));
        if (!x || !y) args.usageError("tap X Y takes two numbers of pixels");
        float w = float(world.device().screenWidth()), h = float(world.device().screenHeight());
        float px = float(x->number()), py = float(y->number());
        if (!(px >= 0 && py >= 0 && px < w && py < h))
            throw ScriptError{"tap " + args.text(0) + " " + args.text(1) + " is outside the " +
                              std::to_string(int(w)) + " x " + std::to_string(int(h)) + " screen"};
        // Pixels from the top-left, as in a screenshot; the engine's pointer counts from the
        // bottom-left. The centre of the pixel is tapped.
        tapAt(session, {px + 0.5f, h - py - 0.5f});
        return;
    }
    std::vector<std::string> labels;
    auto target = findTapTarget(world, args.text(0), &labels);
    if (!target)
        throw ScriptError{"no visible button labelled \"" + args.text(0) +
                          "\"; visible: " + joined(labels)};
    tapAt(session, target->point);
}

}  // namespace fw::harness
