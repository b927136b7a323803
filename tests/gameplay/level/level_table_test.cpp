// The level table: the game's own ten levels, a content folder's own table, and the messages
// for a damaged one.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gameplay/level/level_table.h"
#include "platform/core/world.h"

namespace {

// Four of the ten rows are compared in full, the first and the last among them, so a shifted or
// reordered table shows up here.
TEST(LevelTable, TheGamesOwnTableHoldsTheTenLevels) {
    const LevelTable& t = LevelTable::bundled();
    ASSERT_EQ(t.count(), 10);
    EXPECT_EQ(t.lastLevel(), 9);
    struct Row {
        int level;
        const char* file;
        float time;
        const char* text;
        int reward;
    };
    const Row rows[] = {
        {0, "levels/level_0.json", 180, "Clear the field using the Leveller", 200},
        {4, "levels/level_4.json", 180, "Spray pesticides", 500},
        {8, "levels/level_8.json", 240, "Harvest both corn and wheat crops", 800},
        {9, "levels/level_9.json", 300, "Harvest the corn field and sell some animals in the city",
         900},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        const LevelEntry* e = t.at(r.level);
        // An assertion rather than an expectation: the lines below dereference the entry, so a
        // missing level has to end the test here.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->file, r.file);
        EXPECT_EQ(e->levelTime, r.time);
        EXPECT_EQ(e->missionText, r.text);
        EXPECT_EQ(e->reward, r.reward);
    }
    // Indexes run from 0 to count() − 1; one step outside at either end gives null, not the
    // nearest level.
    EXPECT_EQ(t.at(-1), nullptr);
    EXPECT_EQ(t.at(10), nullptr);
}

// A good level entry, with `extra` members after its own.
std::string entry(const std::string& extra = "") {
    // The raw text closes Skybox and light but leaves the entry itself open; the last "}" closes
    // it after `extra`. So `extra` has to bring its own leading comma, as in `, "rewards": 5`, and
    // an empty one leaves a valid entry.
    return R"({"file": "levels/level_0.json", "levelTime": 60, "missionText": "Go",
               "reward": 100, "light": {"SkyColor": [1, 1, 1, 1], "EquatorColor": [1, 1, 1, 1],
               "GroundColor": [0, 0, 0, 1], "Skybox": {"name": "Sky"}})" +
           extra + "}";
}

// Puts the text between the list's brackets unchanged. Callers join several entries with ", "
// themselves, and can pass items that are not entries, such as "3".
std::string table(const std::string& entries) {
    return R"({"levels": [)" + entries + "]}";
}

// Runs parse over texts that break further and further in: the JSON itself, the top level, the
// list, then one entry. Each must give an empty result and a message naming the place.
TEST(LevelTable, ADamagedTableSaysWhereAndWhat) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Level numbers in the messages count from 0: in the last row a good entry comes first, so the
    // 7 after it is level 1. The row holding just a file lacks several members, and levelTime is
    // the one reported.
    const Case cases[] = {
        {"", "not valid JSON"},
        {R"({"levels": [], "levels": []})", "not valid JSON: duplicate key 'levels'"},
        {"[]", "expected an object with a list \"levels\""},
        {R"({"level": []})", "unknown key 'level' at the top level"},
        {R"({"levels": {}})", "expected a list \"levels\""},
        {R"({"levels": []})", "the list \"levels\" is empty: the game needs one level"},
        {table("3"), "level 0: not an object"},
        {table(entry(R"(, "rewards": 5)")), "level 0: unknown key 'rewards'"},
        {table(R"({"file": "levels/a.json"})"), "level 0: levelTime is missing"},
        {table(entry() + ", 7"), "level 1: not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(LevelTable::parse(c.text, error));
        // Compares only as many characters as the row gives, so "not valid JSON" matches whatever
        // detail follows it.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
}

// Builds an otherwise good entry with one member swapped for a bad one, so the error can be traced
// to that member. Here the whole message is compared, not just its start.
TEST(LevelTable, EachMemberIsChecked) {
    struct Case {
        const char* member;  // Replaces the good one.
        const char* error;
    };
    // Several rows sit right at a limit: a levelTime of 0 is refused because it must be above 0,
    // and a reward of 2147483648 is one more than the largest accepted. 1e300 is valid JSON but
    // far beyond what a float can hold.
    const Case cases[] = {
        {R"("file": "../level.json")", "file is not a .json path inside the content folder"},
        {R"("file": "/etc/level.json")", "file is not a .json path inside the content folder"},
        {R"("file": "levels/level_0.txt")", "file is not a .json path inside the content folder"},
        {R"("file": 3)", "file is not a .json path inside the content folder"},
        {R"("levelTime": 0)", "levelTime is not a number of seconds above 0"},
        {R"("levelTime": -5)", "levelTime is not a number of seconds above 0"},
        {R"("levelTime": "60")", "levelTime is not a number of seconds above 0"},
        {R"("levelTime": 1e300)", "levelTime is not a number of seconds above 0"},
        {R"("missionText": "")", "missionText is not a non-empty text"},
        {R"("missionText": ["Go"])", "missionText is not a non-empty text"},
        {R"("reward": -1)", "reward is not a whole number of coins from 0 to 2147483647"},
        {R"("reward": 2.5)", "reward is not a whole number of coins from 0 to 2147483647"},
        {R"("reward": 2147483648)", "reward is not a whole number of coins from 0 to 2147483647"},
        {R"("light": 1)", "light is not an object"},
        {R"("light": {"SkyColor": [1, 1, 1], "EquatorColor": [1, 1, 1, 1],
                      "GroundColor": [1, 1, 1, 1], "Skybox": {}})",
         "light: SkyColor is not four numbers (RGBA)"},
        {R"("light": {"SkyColor": [1, 1, 1, 1], "EquatorColor": [1, 1, 1, 1],
                      "GroundColor": [1, 1, 1, 1]})",
         "light: Skybox is not an object"},
        {R"("light": {"SkyColor": [1, 1, 1, 1], "EquatorColor": [1, 1, 1, 1],
                      "GroundColor": [1, 1, 1, 1], "Skybox": {}, "Sun": 1})",
         "light: unknown key 'Sun'"},
    };
    // One good text for each member. A key used in the cases must also appear here, or its bad
    // text would not get into the entry.
    const char* good[] = {R"("file": "levels/level_0.json")", R"("levelTime": 60)",
                          R"("missionText": "Go")", R"("reward": 100)",
                          R"("light": {"SkyColor": [1, 1, 1, 1], "EquatorColor": [1, 1, 1, 1],
                                       "GroundColor": [0, 0, 0, 1], "Skybox": {}})"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        std::string line = "{";
        // The key is the text before the first colon, quotes included: `"light": {"SkyColor": ...`
        // gives `"light"`. The closing quote keeps a key from matching a longer one that starts
        // the same way.
        const std::string key = std::string(c.member).substr(0, std::string(c.member).find(':'));
        for (const char* g : good) {
            // The line starts as "{", one character long, so the comma goes in from the second
            // member on.
            if (line.size() > 1) line += ", ";
            line += std::string(g).starts_with(key) ? c.member : g;
        }
        std::string error;
        EXPECT_FALSE(LevelTable::parse(table(line + "}"), error));
        EXPECT_EQ(error, std::string("level 0: ") + c.error);
    }
    // The counterpart to the loop: a good entry is accepted, so the refusals above do not come
    // from a parser that turns everything down.
    std::string error;
    std::optional<LevelTable> fine = LevelTable::parse(table(entry()), error);
    ASSERT_TRUE(fine) << error;
    EXPECT_EQ(fine->count(), 1);
    EXPECT_EQ(fine->at(0)->reward, 100);
}

// Gives each test a content folder of its own with an empty "levels" directory in it, and removes
// it afterwards.
class LevelTableFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("fw-level-table-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name; a folder that does not
        // exist is no error.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "levels");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next load. Writing again replaces the old content, and the directory must already
    // exist.
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(dir_ / relative) << text;
    }
    std::filesystem::path dir_;
};

// With no levels.json in the folder, load succeeds with the bundled table instead of reporting an
// error.
TEST_F(LevelTableFolder, AFolderWithoutATablePlaysTheGamesOwn) {
    std::string error;
    std::optional<LevelTable> t = LevelTable::load(dir_.string(), error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->count(), LevelTable::bundled().count());
    EXPECT_EQ(t->at(3)->missionText, LevelTable::bundled().at(3)->missionText);
}

// Takes one folder through three states: a table naming a file that is not there, the same table
// once the file exists, and a table cut off in mid-list.
TEST_F(LevelTableFolder, AFolderTableIsReadAndItsLevelFilesMustExist) {
    write("levels/levels.json", table(entry()));
    std::string error;
    EXPECT_FALSE(LevelTable::load(dir_.string(), error));
    EXPECT_EQ(error, (dir_ / "levels/levels.json").string() +
                         ": level 0: file 'levels/level_0.json' is not in the content folder");
    write("levels/level_0.json", R"({"name": "Level"})");
    std::optional<LevelTable> t = LevelTable::load(dir_.string(), error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->count(), 1);
    EXPECT_EQ(t->at(0)->missionText, "Go");

    write("levels/levels.json", R"({"levels": [})");
    EXPECT_FALSE(LevelTable::load(dir_.string(), error));
    // rfind with position 0 can only match at the very start, so this is a "starts with" test that
    // leaves the parser's detail open.
    EXPECT_EQ(error.rfind((dir_ / "levels/levels.json").string() + ": not valid JSON", 0), 0u)
        << error;
}

TEST_F(LevelTableFolder, TheRunningWorldsTableIsItsContentFolders) {
    write("levels/level_0.json", R"({"name": "Level"})");
    // Both entries name the same level file, so one file is enough for a table of two levels.
    write("levels/levels.json", table(entry() + ", " + entry()));
    {
        // The inner scope destroys the world before the last check, which shows that active() goes
        // back to the bundled table once the world is gone.
        fw::WorldConfig c;
        c.contentDir = dir_.string();
        fw::World world(std::move(c));
        EXPECT_EQ(LevelTable::active().count(), 2);
        EXPECT_EQ(LevelTable::active().at(1)->missionText, "Go");
    }
    EXPECT_EQ(LevelTable::active().count(), LevelTable::bundled().count());
}

// Unlike a folder without a table, a damaged one does not fall back to the bundled levels: the
// active table is empty, at(0) is null, and the log holds the reason with the file's path.
TEST_F(LevelTableFolder, ADamagedTableInPlayIsLoggedAndHoldsNoLevel) {
    write("levels/levels.json", R"({"levels": 3})");
    fw::WorldConfig c;
    c.contentDir = dir_.string();
    fw::World world(std::move(c));
    EXPECT_EQ(LevelTable::active().count(), 0);
    EXPECT_EQ(LevelTable::active().at(0), nullptr);
    EXPECT_TRUE(world.log().contains("Level table: " + (dir_ / "levels/levels.json").string() +
                                     ": expected a list \"levels\""));
}

}  // namespace
