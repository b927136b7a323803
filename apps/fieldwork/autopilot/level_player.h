#pragma once
// Runs the autopilot over GamePlay levels and reports each one's outcome. Starting a level is
// what the main menu does (the chosen index into Level_Manager's class-wide `levels` and
// "CurrentLevel", then the scene "GamePlay"); from one completed level to the next it taps the
// complete panel's next-level button, as the player would, waiting while an interstitial or its
// notice covers it. After a failed level (which has no next-level button) the next level is
// started the menu's way, so that every level of the run is reported.
//
// The report: the time used is the level clock's limit minus what it showed last (game time of
// play; the objective panel and pauses do not count); the coins are those earned during the
// level (the "money" key at the outcome minus at the start: stage bonuses and the payment).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace fw {
class World;
}

namespace fw::autopilot {

struct LevelResult {
    int level = -1;
    bool completed = false;  // The complete panel came up within the level's limit.
    bool ended = false;      // An outcome panel came up at all.
    double used = 0;         // Game seconds of the level clock used.
    double limit = 0;        // The level's time limit in seconds.
    int coins = 0;           // Coins earned during the level (bonuses and payment).
    std::string activity;    // What the autopilot was doing last (for a failure report).
};

// "autoplay level 3: complete in 74.2 s of 150 s, coins 1300"; a failure says which and adds
// what the autopilot was doing.
std::string describe(const LevelResult& result);

class LevelPlayer {
  public:
    explicit LevelPlayer(World& world) : world_(world) {}

    using Work = std::function<void()>;
    // Runs one frame's work (the autopilot's step, when playing, and the world's frame); the
    // benchmarks wrap it to time each frame.
    std::function<void(const Work&)> aroundFrame = [](const Work& work) { work(); };

    // Plays the loaded level until an outcome panel shows, `budget` seconds of stepped real
    // time have run or `maxFrames` frames.
    LevelResult play(double budget, std::uint64_t maxFrames = UINT64_MAX);
    // Loads level `index` of GamePlay as the main menu does; false with `error` when it fails.
    bool start(int index, std::string& error);
    // On the complete panel, taps the next-level button until the next level has loaded.
    bool next(std::string& error);

  private:
    void frame();
    World& world_;
};

// The --autoplay run: level `only`, or every level of the level table in order. One line per level
// on `out`; returns 0 when every level played was completed within its limit, else 1 (2 when
// GamePlay is missing or the game lacks a class or field the autopilot reads, game_names.h).
// `aroundFrame`, when set, wraps each frame's work as LevelPlayer::aroundFrame does.
int autoplayLevels(World& world, std::optional<int> only, std::ostream& out, std::ostream& err,
                   std::function<void(const LevelPlayer::Work&)> aroundFrame = {});

}  // namespace fw::autopilot
