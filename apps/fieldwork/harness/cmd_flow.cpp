// load, spawn, run, timescale: what moves the game on.

#include "apps/fieldwork/harness/commands.h"
#include "apps/fieldwork/harness/errors.h"
#include "apps/fieldwork/harness/handlers.h"
#include "apps/fieldwork/harness/session.h"
#include "platform/core/world.h"

namespace fw::harness {

namespace {

// A load takes effect in the frame after the one it was requested in; a few more are allowed
// for loads queued earlier by the game.
constexpr std::uint64_t kLoadFrames = 120;

Duration duration(const Args& args, std::size_t i) {
    std::string why;
    auto d = parseDuration(args.text(i), why);
    if (!d) args.usageError(why);
    return *d;
}

std::string errorsSince(World& world, std::size_t from) {
    std::string out;
    const auto& lines = world.log().lines();
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].level == LogLevel::Error) out += (out.empty() ? "" : "; ") + lines[i].text;
    return out;
}

}  // namespace

void cmdLoad(Session& session, const Args& args) {
    args.count(1, 1);
    World& world = session.world();
    const std::string& scene = args.text(0);
    if (!world.buildEntry(scene))
        throw ScriptError{"scene '" + scene + "' is not in the build list of " +
                          world.contentDir()};
    std::size_t from = world.log().lines().size();
    // The asynchronous form of a single load tells when it took effect and why it failed; with
    // activation allowed it behaves as the game's plain load does.
    auto op = world.loadSceneAsync(scene, LoadMode::Single);
    for (std::uint64_t i = 0; i < kLoadFrames && !op->isDone; ++i) session.frame();
    if (!op->isDone)
        throw ScriptError{"scene '" + scene + "' did not load within " +
                          std::to_string(kLoadFrames) + " frames"};
    if (!op->error.empty()) {
        std::string logged = errorsSince(world, from);
        throw ScriptError{"scene '" + scene +
                          "' failed to load: " + (logged.empty() ? op->error : logged)};
    }
}

void cmdSpawn(Session& session, const Args& args) {
    args.count(1, 1);
    World& world = session.world();
    std::size_t from = world.log().lines().size();
    GameObject* original = world.templateAsset(args.text(0));
    if (!original) {
        std::string logged = errorsSince(world, from);
        throw ScriptError{"template '" + args.text(0) + "' cannot be spawned" +
                          (logged.empty() ? "" : ": " + logged)};
    }
    world.instantiate(*original);
}

void cmdRun(Session& session, const Args& args) {
    if (!args.is(0, "until")) {
        args.count(1, 1);
        session.advance(duration(args, 0));
        return;
    }
    args.count(5, 5);
    if (!args.is(1, "log") || !args.is(3, "within")) args.usageError();
    const std::string& text = args.text(2);
    Duration budget = duration(args, 4);
    World& world = session.world();
    std::size_t from = world.log().lines().size();
    bool seen = false;
    session.advance(budget, [&] { return seen = world.log().contains(text, from); });
    if (!seen)
        throw ExpectFailure{"log line \"" + text + "\" within " + args.text(4),
                            "not logged in that time"};
}

void cmdTimescale(Session& session, const Args& args) {
    args.count(1, 1);
    auto n = args[0].quoted ? std::nullopt : parseNumber(args.text(0));
    if (!n || n->number() < 0) args.usageError("a non-negative number, got '" + args.text(0) + "'");
    session.world().setTimeScale(n->number());
}

}  // namespace fw::harness
