/*
 * Preferences::open is given files it cannot use as they are, and the tests check what becomes of
 * them. Each entry of kDamages writes one kind of broken file; the first test expects its bytes to
 * be moved aside with one warning and an empty, working store in its place. The other tests cover
 * the numbering of the files set aside, and bad rows in a sound database, which cost only those
 * rows. Several damages start from a real database written through Preferences and then altered as
 * raw bytes.
 */
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/prefs/preferences.h"
#include "tests/platform/prefs/temp_dir.h"

namespace fw {
namespace {

using ::testing::HasSubstr;

// The fixed seed gives the same bytes on every run, so a failing case can be repeated.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// The bytes of a closed, checkpointed preferences file holding enough rows to span many pages.
std::string realDatabase(const test::TempDir& dir) {
    std::string path = dir.file("real.db");
    {
        // The scope closes the store before the file is read; otherwise recent rows could still be
        // in the write-ahead log and be missing from the returned bytes.
        Log log;
        auto prefs = Preferences::open(path, log);
        for (int i = 0; i < 400; ++i)
            prefs->setString("key" + std::to_string(i),
                             std::string(200, static_cast<char>('a' + i % 26)));
    }
    return test::readFile(path);
}

// A failed ASSERT leaves only this helper, so the calling test goes on with the failure recorded.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and must be freed by it; freeing null does nothing.
    sqlite3_free(error);
    sqlite3_close(db);
}

// make must leave a file at path and may use the folder for scratch files under other names.
struct Damage {
    const char* name;
    std::function<void(const test::TempDir&, const std::string& path)> make;
};

const Damage kDamages[] = {
    {"random bytes", [](auto&, auto& path) { test::writeFile(path, randomBytes(8192, 1)); }},
    {"text", [](auto&, auto& path) { test::writeFile(path, "money=100\nsound=1\n"); }},
    {"truncated database",
     [](auto& dir, auto& path) {
         std::string db = realDatabase(dir);
         test::writeFile(path, db.substr(0, db.size() / 2));
     }},
    {"database header, then garbage pages",
     [](auto& dir, auto& path) {
         std::string db = realDatabase(dir);
         // The first 100 bytes are SQLite's file header. Keeping them and the total size leaves a
         // file that looks like a database until its pages are read.
         test::writeFile(path, db.substr(0, 100) + randomBytes(db.size() - 100, 2));
     }},
    {"pages overwritten in the middle",
     [](auto& dir, auto& path) {
         std::string db = realDatabase(dir);
         // Equal lengths are swapped, so the file keeps its size and only the content is wrong.
         db.replace(db.size() / 3, 4096, randomBytes(4096, 3));
         test::writeFile(path, db);
     }},
    {"damaged pages of another table, not read by the preferences",
     [](auto& dir, auto& path) {
         std::string real = dir.file("real.db");
         realDatabase(dir);
         runSql(real,
                "CREATE TABLE extra (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                "FROM n WHERE i < 2000) INSERT INTO extra SELECT randomblob(100) FROM n;");
         std::string db = test::readFile(real);
         // The extra table is filled last with 2000 rows of 100 bytes, about 200,000 bytes, so the
         // final 8192 bytes belong to it and not to the preferences.
         db.replace(db.size() - 8192, 8192, randomBytes(8192, 4));
         test::writeFile(path, db);
     }},
    {"damaged header, with a write-ahead log",
     [](auto& dir, auto& path) {
         Log log;
         auto live = Preferences::open(dir.file("live.db"), log);
         live->setString("kept", "in the log");
         // The store must still be open here, because a clean close of the last connection
         // normally folds the log into the database and deletes it. SQLite looks for the log under
         // the database's name plus "-wal", so the copy takes that name.
         std::filesystem::copy_file(dir.file("live.db-wal"), path + "-wal");
         std::string db = test::readFile(dir.file("live.db"));
         test::writeFile(path, randomBytes(100, 5) + db.substr(100));
     }},
    {"database of another layout",
     [](auto&, auto& path) { runSql(path, "CREATE TABLE prefs (name TEXT, data BLOB);"); }},
};

TEST(PreferencesDamagedFile, IsSetAsideWithAWarningAndTheStoreStartsEmpty) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        test::TempDir dir;
        std::string path = dir.file("prefs.db");
        damage.make(dir, path);
        std::string original = test::readFile(path);
        // Reading a missing file gives an empty string, so cases without a log compare empty with
        // empty below.
        std::string originalLog = test::readFile(path + "-wal");
        std::string aside = path + ".damaged-1";

        Log log;
        auto prefs = Preferences::open(path, log);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_THAT(log.lines()[0].text, HasSubstr(path + " is damaged"));
        EXPECT_THAT(log.lines()[0].text, HasSubstr(aside));
        EXPECT_EQ(test::readFile(aside), original);
        EXPECT_EQ(test::readFile(aside + "-wal"), originalLog);
        EXPECT_TRUE(prefs->durable());
        EXPECT_TRUE(prefs->entries().empty());

        EXPECT_TRUE(prefs->setInt("money", 30));
        // The second open must add no warning, which shows that the replacement file is itself
        // sound.
        prefs = Preferences::open(path, log);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(prefs->getInt("money"), 30);
    }
}

TEST(PreferencesDamagedFile, ALaterDamagedFileDoesNotReplaceAnEarlierOne) {
    test::TempDir dir;
    std::string path = dir.file("prefs.db");
    Log log;
    test::writeFile(path, "first");
    test::writeFile(path + ".damaged-2", "unrelated");
    // The returned store is dropped at once, so the file is closed before the next write replaces
    // it.
    Preferences::open(path, log);
    test::writeFile(path, "second");
    Preferences::open(path, log);

    EXPECT_EQ(test::readFile(path + ".damaged-1"), "first");
    EXPECT_EQ(test::readFile(path + ".damaged-2"), "unrelated");
    // Number 1 is taken by the first file and 2 by the unrelated one, so the second damaged file
    // gets 3.
    EXPECT_EQ(test::readFile(path + ".damaged-3"), "second");
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(PreferencesDamagedFile, UnreadableRowsAreSkippedAndTheRestKept) {
    test::TempDir dir;
    std::string path = dir.file("prefs.db");
    {
        Log log;
        auto prefs = Preferences::open(path, log);
        prefs->setInt("good", 1);
    }
    // Four of the five rows are unreadable: text or a blob where a number belongs, 5000000000
    // beyond a 32-bit int, and an unknown kind. The integer 3 is accepted as a float, so two
    // entries remain with "good".
    runSql(path,
           "INSERT INTO prefs VALUES ('text-as-int', 'int', 'abc'), "
           "('too-big', 'int', 5000000000), ('blob-as-float', 'float', x'00'), "
           "('odd-kind', 'double', 1.5), ('int-as-float', 'float', 3);");
    Log log;
    auto prefs = Preferences::open(path, log);
    EXPECT_EQ(log.lines().size(), 4u);
    for (const LogLine& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_TRUE(log.contains("Preferences file " + path +
                             ": skipped unreadable entry \"too-big\" of kind \"int\""));
    EXPECT_EQ(prefs->getInt("good"), 1);
    EXPECT_EQ(prefs->getFloat("int-as-float"), 3.0f);
    EXPECT_FALSE(prefs->hasKey("text-as-int"));
    EXPECT_FALSE(prefs->hasKey("odd-kind"));
    EXPECT_EQ(prefs->entries().size(), 2u);
}

}  // namespace
}  // namespace fw
