#pragma once
// The level table: how many levels the game has and, per level index, its level file, time
// limit, mission text, coin reward and lighting. It is "levels/levels.json" in the content
// folder (format in docs/levels.md). The gameplay scene builds its levels from it, and the HUD,
// the outcome, the menu's cards, the rewarded offers and the tools take their numbers from it,
// so a level is added by one entry and one level file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LevelEntry {
    std::string file;         // The level's content, relative to the content folder.
    float levelTime = 0;      // Time limit in seconds.
    std::string missionText;  // Shown on the objective, pause and end panels.
    std::int32_t reward = 0;  // Coins paid when the level completes.
};

class LevelTable {
  public:
    static constexpr const char* kPath = "levels/levels.json";  // Inside the content folder.

    // Reads a table from its text; nullopt with `error` ("level 3: reward is ...") when damaged.
    static std::optional<LevelTable> parse(const std::string& text, std::string& error);
    // Reads the table of a content folder and checks that every level file exists; a folder
    // without a table plays the game's own. `error` starts with the table's path.
    static std::optional<LevelTable> load(const std::string& contentDir, std::string& error);
    // The game's own table, from the repository's content folder.
    static const LevelTable& bundled();
    // The table of the running world's content folder (the game's own without a world), read
    // once per folder. A damaged one is logged as an error and holds no level.
    static const LevelTable& active();

    std::int32_t count() const { return static_cast<std::int32_t>(entries_.size()); }
    std::int32_t lastLevel() const { return count() - 1; }  // Index of the last level.
    const LevelEntry* at(std::int32_t level) const;         // Null outside the table.
    const std::vector<LevelEntry>& entries() const { return entries_; }

  private:
    std::vector<LevelEntry> entries_;
};
