// autoplay: the autopilot plays the loaded level to its outcome.

#include <limits>

#include "apps/fieldwork/autopilot/game_names.h"
#include "apps/fieldwork/autopilot/level_player.h"
#include "apps/fieldwork/harness/commands.h"
#include "apps/fieldwork/harness/errors.h"
#include "apps/fieldwork/harness/handlers.h"
#include "apps/fieldwork/harness/session.h"
#include "platform/core/world.h"

namespace fw::harness {

namespace {

// Without a budget the level's own clock ends it; this only bounds a level without one.
constexpr double kUnbounded = 3600;

}  // namespace

// The result line goes into the log, where the run echoes it and the dump keeps it.
void cmdAutoplay(Session& session, const Args& args) {
    args.count(0, 2);
    double seconds = kUnbounded;
    std::uint64_t frames = std::numeric_limits<std::uint64_t>::max();
    if (args.size() > 0) {
        if (!args.is(0, "within") || args.size() != 2) args.usageError();
        std::string why;
        auto d = parseDuration(args.text(1), why);
        if (!d) args.usageError(why);
        if (d->inFrames) {
            frames = d->frames;
        } else {
            seconds = d->seconds;
        }
    }
    if (const std::string& missing = autopilot::missingGameNames(); !missing.empty())
        throw ScriptError{missing};
    World& world = session.world();
    autopilot::LevelPlayer player(world);
    autopilot::LevelResult r = player.play(seconds, frames);
    world.log().info(autopilot::describe(r));
    if (!r.completed)
        throw ExpectFailure{
            "the level completed" + (args.size() > 0 ? " within " + args.text(1) : std::string()),
            autopilot::describe(r)};
}

}  // namespace fw::harness
