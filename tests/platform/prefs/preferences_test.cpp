/*
 * These tests cover the typed key-value behaviour of Preferences: reads with defaults, overwrites,
 * deletion, listing and exact round trips through the file. Many of them write through one store,
 * open the same path again and read from the second, so that the values must come from disk and
 * not from memory. The log is checked as well, since ordinary use must leave it empty. The last
 * tests use paths where no file exists yet or none can be opened.
 */
#include "platform/prefs/preferences.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/prefs/temp_dir.h"

namespace fw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PreferencesTest : public ::testing::Test {
  protected:
    // Each call opens the same file and shares one log, so a second call acts as a restart of the
    // program.
    std::unique_ptr<Preferences> open() { return Preferences::open(dir.file("prefs.db"), log); }

    test::TempDir dir;
    Log log;
};

struct Stored {
    const char* name;
    void (*store)(Preferences&);
};

// The order matters: the read test pairs these entries with its expected values by index and takes
// index 3 as the case with no key.
const Stored kStored[] = {
    {"int", [](Preferences& p) { p.setInt("k", 5); }},
    {"float", [](Preferences& p) { p.setFloat("k", 2.5f); }},
    {"string", [](Preferences& p) { p.setString("k", "text"); }},
    {"nothing", [](Preferences&) {}},
};

// Each read of "k" with the defaults 7, 7.5 and "dflt"; the stored type's own read gets its value.
TEST_F(PreferencesTest, ReadOfAnotherTypeOrMissingKeyGivesTheDefault) {
    struct Expect {
        int i;
        float f;
        std::string s;
    };
    const Expect kExpect[] = {
        {5, 7.5f, "dflt"}, {7, 2.5f, "dflt"}, {7, 7.5f, "text"}, {7, 7.5f, "dflt"}};
    for (std::size_t n = 0; n < std::size(kStored); ++n) {
        SCOPED_TRACE(kStored[n].name);
        // The first pass reads from the store that took the write, the second from one opened
        // afterwards on the same file.
        for (bool reopened : {false, true}) {
            // A new folder for each pass keeps "k" from an earlier case out of the "nothing" case.
            test::TempDir fresh;
            auto prefs = Preferences::open(fresh.file("p.db"), log);
            kStored[n].store(*prefs);
            if (reopened) prefs = Preferences::open(fresh.file("p.db"), log);
            EXPECT_EQ(prefs->getInt("k", 7), kExpect[n].i);
            EXPECT_EQ(prefs->getFloat("k", 7.5f), kExpect[n].f);
            EXPECT_EQ(prefs->getString("k", "dflt"), kExpect[n].s);
            EXPECT_EQ(prefs->hasKey("k"), n != 3);
        }
    }
    // Reading a key as another type is not an error and logs nothing.
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(PreferencesTest, DefaultsWithoutArgumentsAreZeroAndEmpty) {
    auto prefs = open();
    prefs->setString("s", "x");
    EXPECT_EQ(prefs->getInt("s"), 0);
    EXPECT_EQ(prefs->getFloat("s"), 0.0f);
    prefs->setInt("i", 3);
    EXPECT_EQ(prefs->getString("i"), "");
}

TEST_F(PreferencesTest, OverwriteWithAnotherTypeReplacesTheValue) {
    auto prefs = open();
    prefs->setInt("money", 100);
    prefs->setString("money", "0100");
    // The text "0100" is not converted to a number; the int read gets its default.
    EXPECT_EQ(prefs->getInt("money", -1), -1);
    EXPECT_EQ(prefs->getString("money"), "0100");
    prefs->setFloat("money", 1.0f);
    prefs->setInt("money", 1);

    prefs = open();
    EXPECT_EQ(prefs->getInt("money", -1), 1);
    EXPECT_EQ(prefs->getFloat("money", -1.0f), -1.0f);
    EXPECT_EQ(prefs->getString("money", "none"), "none");
    // The key has held an int, a string and a float in turn, yet it takes up one entry, with the
    // last type written.
    ASSERT_EQ(prefs->entries().size(), 1u);
    EXPECT_EQ(prefs->entries()[0].type, PrefType::Int);
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedAfterReopen) {
    auto prefs = open();
    prefs->setInt("a", 1);
    prefs->setFloat("b", 2.0f);
    prefs->setString("c", "3");
    EXPECT_TRUE(prefs->deleteKey("b"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(prefs->deleteKey("never-stored"));
    EXPECT_FALSE(prefs->hasKey("b"));
    EXPECT_EQ(prefs->getFloat("b", -1.0f), -1.0f);

    prefs = open();
    EXPECT_TRUE(prefs->hasKey("a"));
    EXPECT_FALSE(prefs->hasKey("b"));
    EXPECT_TRUE(prefs->hasKey("c"));

    EXPECT_TRUE(prefs->deleteAll());
    EXPECT_THAT(prefs->entries(), IsEmpty());
    prefs->setInt("after", 9);
    prefs = open();
    ASSERT_EQ(prefs->entries().size(), 1u);
    EXPECT_EQ(prefs->getInt("after"), 9);
}

TEST_F(PreferencesTest, ValuesSurviveReopenExactly) {
    // Values that a detour through text or a narrower format could change: negative zero, the
    // smallest denormal, the largest finite value and the infinities. 16777217 is 2^24 + 1, which
    // a float rounds to 16777216 before it is stored.
    const float kFloats[] = {0.1f,
                             -0.0f,
                             16777217.0f,
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
    const int kInts[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    {
        auto prefs = open();
        for (std::size_t i = 0; i < std::size(kFloats); ++i)
            prefs->setFloat("f" + std::to_string(i), kFloats[i]);
        for (std::size_t i = 0; i < std::size(kInts); ++i)
            prefs->setInt("i" + std::to_string(i), kInts[i]);
        // NaN is kept apart from the list because only its being NaN is checked, not its bits.
        prefs->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        prefs->setString("empty", "");
    }
    auto prefs = open();
    for (std::size_t i = 0; i < std::size(kFloats); ++i) {
        float got = prefs->getFloat("f" + std::to_string(i), 42.0f);
        // Bits are compared because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(kFloats[i]))
            << "float " << kFloats[i] << " read back as " << got;
    }
    for (std::size_t i = 0; i < std::size(kInts); ++i)
        EXPECT_EQ(prefs->getInt("i" + std::to_string(i), 42), kInts[i]);
    EXPECT_TRUE(std::isnan(prefs->getFloat("nan", 0.0f)));
    EXPECT_TRUE(prefs->hasKey("empty"));
    // A stored empty string is a value of its own and must not be taken for a missing key.
    EXPECT_EQ(prefs->getString("empty", "dflt"), "");
    EXPECT_TRUE(prefs->save());
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST_F(PreferencesTest, ArbitraryKeysAndValuesRoundTrip) {
    // Each text serves both as a key and as the value of the key before it. With nine texts the
    // last, one of 1 MiB, wraps round and gets the first, (8 + 1) % 9 = 0, so the empty string and
    // the huge one are tested in both roles.
    const std::vector<std::string> kTexts = {
        "",
        "it's",
        "say \"hi\"",
        "'); DROP TABLE prefs; --",
        "?1 ?2 :name @x $y",
        "back\\slash % _ *",
        "line\nbreak\ttab\r",
        "Grüße, 日本語, emoji 🚜",
        std::string(1 << 20, 'x'),
    };
    {
        auto prefs = open();
        for (std::size_t i = 0; i < kTexts.size(); ++i) {
            EXPECT_TRUE(prefs->setString(kTexts[i], kTexts[(i + 1) % kTexts.size()]));
        }
    }
    auto prefs = open();
    // Equal counts show that no two keys were merged and none was dropped.
    ASSERT_EQ(prefs->entries().size(), kTexts.size());
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        EXPECT_EQ(prefs->getString(kTexts[i], "missing"), kTexts[(i + 1) % kTexts.size()])
            << "key #" << i;
}

TEST_F(PreferencesTest, EntriesListEveryKeySortedWithTypeAndText) {
    auto prefs = open();
    prefs->setString("b", "x y");
    prefs->setFloat("a", 0.1f);
    prefs->setInt("c", -12);
    prefs->setFloat("d", std::numeric_limits<float>::infinity());
    std::vector<std::string> dump;
    for (const PrefEntry& e : prefs->entries())
        dump.push_back(e.key + " " + std::string(toString(e.type)) + " " + e.value);
    // Keys were written as b, a, c, d and come back sorted. The float 0.1 is listed in its short
    // form, not as 0.100000001.
    EXPECT_THAT(dump, ElementsAre("a float 0.1", "b string x y", "c int -12", "d float inf"));
}

TEST_F(PreferencesTest, UnusablePathFallsBackToMemoryWithAnError) {
    // A folder where the file should be: SQLite cannot open it, and it is not a damaged file.
    std::filesystem::create_directory(dir.file("prefs.db"));
    auto prefs = open();
    ASSERT_NE(prefs, nullptr);
    EXPECT_FALSE(prefs->durable());
    EXPECT_FALSE(prefs->save());
    // The setter returns false because nothing reached the disk, yet the value can be read for the
    // rest of the run.
    EXPECT_FALSE(prefs->setInt("k", 4));
    EXPECT_EQ(prefs->getInt("k"), 4);
    // The failed write and save add no lines of their own to the error from opening.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr(dir.file("prefs.db")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("prefs.db")));
}

TEST_F(PreferencesTest, MissingParentFoldersAreCreated) {
    std::string path = dir.file("a/b/prefs.db");
    // The temporary store is destroyed at the end of the statement, so the next line reads what
    // was closed to disk.
    Preferences::open(path, log)->setInt("k", 1);
    EXPECT_EQ(Preferences::open(path, log)->getInt("k"), 1);
    EXPECT_THAT(log.lines(), IsEmpty());
}

}  // namespace
}  // namespace fw
