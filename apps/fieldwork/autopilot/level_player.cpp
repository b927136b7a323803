/*
 * Plays levels from start to outcome and reports on each. autoplayLevels checks the registry
 * names, starts the first level, then alternates play with next, falling back to start when a
 * level failed or its button led nowhere. play steps the autopilot and the world together and
 * learns the outcome from the world's log, while start and next step the world alone until a scene
 * has loaded. Each frame passes through aroundFrame, so a caller can time it, and is followed by a
 * poll for interruption. play expects a loaded level, so start or next must come first.
 */
#include "apps/fieldwork/autopilot/level_player.h"

#include "apps/fieldwork/harness/interruption.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "apps/fieldwork/autopilot/autopilot.h"
#include "apps/fieldwork/autopilot/registry_read.h"
#include "gameplay/level/level_table.h"
#include "platform/core/registry.h"
#include "platform/core/ui/button.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

namespace fw::autopilot {

namespace {

constexpr const char* kGameplayScene = "GamePlay";
// Outcomes are recognised by comparing whole log lines with these two texts, so they must match
// what the game logs exactly.
constexpr const char* kCompleteLine = "Level Complete Panel";
constexpr const char* kFailedLine = "Level Failed Panel";
constexpr double kOverrun = 30;     // Real seconds past the limit before giving up.
constexpr double kNextBudget = 60;  // Real seconds for the next level to come up.

int levelCount() {
    return LevelTable::active().count();
}

int currentLevel() {
    return static_cast<int>(asNumber(readStatic(GameStatic::Levels)));
}

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", s);
    return buf;
}

}  // namespace

// A frame without the autopilot, for loading and for waiting on a panel; play has its own loop
// because the autopilot's step belongs inside the same timed work.
void LevelPlayer::frame() {
    aroundFrame([this] { world_.frame(); });
    harness::pollInterruption();
}

std::string describe(const LevelResult& r) {
    std::string line = "autoplay level " + std::to_string(r.level) + ": ";
    if (r.completed) {
        line += "complete in " + seconds(r.used) + " s of " + seconds(r.limit) + " s";
    } else if (r.ended) {
        // Also covers a level whose complete panel came up past the limit, since play clears
        // completed but leaves ended set.
        line += "failed after " + seconds(r.used) + " s of " + seconds(r.limit) + " s";
    } else {
        line += "no outcome after " + seconds(r.used) + " s of " + seconds(r.limit) + " s";
    }
    line += ", coins " + std::to_string(r.coins);
    if (!r.completed && !r.activity.empty()) line += " (autopilot: " + r.activity + ")";
    return line;
}

LevelResult LevelPlayer::play(double budget, std::uint64_t maxFrames) {
    LevelResult r;
    r.level = currentLevel();
    const std::string& moneyKey = toDisplay(readStatic(GameStatic::Money));
    int moneyAtStart = world_.prefs().getInt(moneyKey, 0);
    Autopilot pilot(world_);
    // Skips what is already in the log, so the panel line of an earlier level is not taken for
    // this one's outcome.
    std::size_t seen = world_.log().lines().size();
    double end = world_.time().unscaledTime + budget;
    auto readClock = [&] {
        if (Component* changer = firstOfType(world_, GameClass::LevelChanger))
            r.limit = asNumber(readField(*changer, GameField::LevelTime));
        // The level clock runs down: with a limit of 150 and 75.8 left, 74.2 seconds were used.
        r.used = r.limit - asNumber(readStatic(GameStatic::Time));
    };
    // The budget is measured in unscaled time, so it goes on running out even when game time is
    // paused; the frame cap is a second bound.
    for (std::uint64_t frame = 0; frame < maxFrames && world_.time().unscaledTime < end; ++frame) {
        aroundFrame([&] {
            pilot.step();
            world_.frame();
        });
        harness::pollInterruption();
        const auto& lines = world_.log().lines();
        // The index carries over between frames, so each log line is examined once however many a
        // frame adds.
        for (; seen < lines.size(); ++seen) {
            if (lines[seen].text == kCompleteLine) r.ended = r.completed = true;
            if (lines[seen].text == kFailedLine) r.ended = true;
        }
        if (r.ended) break;
    }
    readClock();
    // The panel alone is not enough: a level that used 151 of 150 seconds counts as failed.
    if (r.completed && r.used > r.limit) r.completed = false;
    // The difference from the start value leaves out money earned before this level.
    r.coins = world_.prefs().getInt(moneyKey, 0) - moneyAtStart;
    r.activity = pilot.activity();
    return r;
}

bool LevelPlayer::start(int index, std::string& error) {
    const TypeInfo* manager = Registry::get().find(ownerOf(GameStatic::Levels));
    const StaticFieldInfo* levels =
        manager ? manager->staticField(nameOf(GameStatic::Levels)) : nullptr;
    if (!levels || !world_.buildEntry(kGameplayScene)) {
        error = "this content has no GamePlay scene with a Level_Manager";
        return false;
    }
    // The index must be in place before the scene loads, as the level manager's static is what
    // selects the level.
    levels->set(Value(index));
    world_.prefs().setInt("CurrentLevel", index);
    auto op = world_.loadSceneAsync(kGameplayScene);
    // The load only progresses while the world is stepped, so frames are run here, at most 120 of
    // them.
    for (int i = 0; i < 120 && !op->isDone; ++i) frame();
    if (!op->isDone || !op->error.empty()) {
        error = "GamePlay did not load" + (op->error.empty() ? std::string() : ": " + op->error);
        return false;
    }
    return true;
}

bool LevelPlayer::next(std::string& error) {
    Component* changer = firstOfType(world_, GameClass::LevelChanger);
    GameObject* next = changer ? asObject(readField(*changer, GameField::NextButton)) : nullptr;
    if (!next) {
        error = "the complete panel has no next-level button";
        return false;
    }
    // A changer with another id means the scene was replaced, which is how the loop notices that
    // the next level is up.
    SlotId before = changer->id();
    // Stays on the last level when there is no further one: with 10 levels, index 9 gives min(10,
    // 9) = 9.
    int wanted = std::min(currentLevel() + 1, levelCount() - 1);
    double end = world_.time().unscaledTime + kNextBudget;
    bool tapped = false;
    std::string cover;
    while (world_.time().unscaledTime < end) {
        Component* live = firstOfType(world_, GameClass::LevelChanger);
        if (live && live->id() != before) return currentLevel() == wanted;
        // An interstitial or its loading notice may cover the panel for a while.
        if (!tapped) {
            Button* b = next->activeInHierarchy() ? next->getComponent<Button>() : nullptr;
            // A failed tap is retried on the next frame. Once one succeeds the button is left
            // alone and the loop only waits for the new scene.
            if (b && b->isLive()) tapped = Autopilot::tap(*b);
            // Overwritten on each failed try, so the error names what covered the button last.
            if (b && !tapped) cover = Autopilot::coveredBy(*b);
        }
        frame();
    }
    error = tapped ? "the next level did not load"
                   : "the next-level button could not be tapped" +
                         (cover.empty() ? std::string() : " (covered by " + cover + ")");
    return false;
}

int autoplayLevels(World& world, std::optional<int> only, std::ostream& out, std::ostream& err,
                   std::function<void(const LevelPlayer::Work&)> aroundFrame) {
    LevelPlayer player(world);
    // An empty function must not replace the default wrapper, because calling it would throw on
    // the first frame.
    if (aroundFrame) player.aroundFrame = std::move(aroundFrame);
    int first = only.value_or(0);
    int last = only.value_or(levelCount() - 1);
    bool allComplete = true;
    std::string error;
    if (const std::string& missing = missingGameNames(); !missing.empty()) {
        err << "fieldwork: autoplay: " << missing << "\n";
        return 2;
    }
    if (!player.start(first, error)) {
        err << "fieldwork: autoplay: " << error << "\n";
        return 2;
    }
    for (int level = first; level <= last; ++level) {
        Component* changer = firstOfType(world, GameClass::LevelChanger);
        double limit = changer ? asNumber(readField(*changer, GameField::LevelTime)) : 0;
        // The budget follows the level's own limit: 150 gives 180 seconds. With no changer or no
        // positive limit it is 600 + 30 = 630.
        LevelResult r = player.play((limit > 0 ? limit : 600) + kOverrun);
        out << describe(r) << "\n";
        // Flushed per level so that finished results are visible during a long run.
        out.flush();
        allComplete = allComplete && r.completed;
        if (level == last) break;
        // next is tried only after a completed level, and its error is printed only then. The
        // direct start below keeps the run going, and a failed tap by itself does not change the
        // exit code.
        bool moved = r.completed && player.next(error);
        if (!moved) {
            if (r.completed) err << "fieldwork: autoplay: " << error << "\n";
            if (!player.start(level + 1, error)) {
                err << "fieldwork: autoplay: " << error << "\n";
                return 1;
            }
        }
    }
    return allComplete ? 0 : 1;
}

}  // namespace fw::autopilot
