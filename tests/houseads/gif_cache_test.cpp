/*
 * Checks how a cached GIF is kept on disk: one text description plus one picture file per frame.
 * The description tests format a value to text and parse it back, or feed the parser damaged text.
 * The writer tests run on the fixture's private data folder, store frames through writeGifCache
 * and then read the folder back, with the order of the writes mattering because frame 0 marks a
 * finished cache. The last tests cover the file name check and the store links built from a
 * package name.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <locale>
#include <string>
#include <vector>

#include "houseads/gif/gif_cache.h"
#include "houseads/gif/gif_cache_writer.h"
#include "houseads/house_ad_files.h"
#include "tests/houseads/houseads_fixture.h"

namespace fw::test {
namespace {

using houseads::formatGifDescription;
using houseads::GifDescription;
using houseads::parseGifDescription;

// Switches the process to a locale with a decimal comma while it lives, where one exists.
class CommaLocale {
  public:
    // The loop ends at the first name the system accepts. For a name it does not know, setlocale
    // returns null and leaves the locale unchanged, so with none of them installed the test simply
    // runs on in the current one.
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_ALL, name)) {
                active_ = true;
                break;
            }
    }
    // The locale belongs to the whole process, so it must be put back or later tests would print
    // and parse numbers with a comma.
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    bool active() const { return active_; }

  private:
    bool active_ = false;
};

// Values such as 0.1f and 1/3 have no exact short decimal form, so they only compare equal after
// the round trip if the text carries enough digits for a float.
TEST(GifDescriptionTest, DelaysComeBackExactlyInAnyLocale) {
    const std::vector<float> delays = {0.1f, 0.07f, 0.001f, 0.0f, 12.5f, 1.0f / 3.0f, 0.04f};
    const GifDescription written{"com.example.farm", 0, 7, 240, 160, delays};
    for (bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "decimal-comma locale" : "C locale");
        CommaLocale locale;
        // The constructor above may already have switched to a comma locale, so the first pass has
        // to go back to "C" before it formats anything.
        if (!comma) std::setlocale(LC_ALL, "C");
        const std::string text = formatGifDescription(written);
        // Neither the name nor the whole numbers contain a comma, so one found here could only
        // come from locale-dependent number formatting.
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        const auto read = parseGifDescription(text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->name, "com.example.farm");
        EXPECT_EQ(read->frameCount, 7);
        EXPECT_EQ(read->width, 240);
        EXPECT_EQ(read->height, 160);
        EXPECT_EQ(read->delays, delays);  // Bit for bit.
    }
}

TEST(GifDescriptionTest, TheFileIsTheNameIdCountSizeAndOneDelayALine) {
    // The text has no line end after the last delay, and 0.1f appears as 0.1, not as a longer
    // expansion such as 0.100000001.
    EXPECT_EQ(formatGifDescription({"p", 0, 2, 4, 3, {0.1f, 0.25f}}), "p\n0\n2\n4\n3\n0.1\n0.25");
}

TEST(GifDescriptionTest, DamagedDescriptionsAreRefusedOrShortened) {
    struct Case {
        const char* label;
        const char* text;
        bool readable;
        // Number of delays expected to survive parsing; compared only when the description is
        // readable.
        std::size_t delays;
    };
    // The five header lines must all be present and in range, or the whole description is refused.
    // The delays are treated more gently: reading stops at the first bad one and at the frame
    // count. So 0.1, abc, 0.3 keeps one delay, and -1, 0.2 keeps none, because a bad line is not
    // skipped.
    const Case cases[] = {
        {"whole", "p\n0\n3\n4\n3\n0.1\n0.2\n0.3", true, 3},
        {"Windows line ends", "p\r\n0\r\n2\r\n4\r\n3\r\n0.1\r\n0.2", true, 2},
        {"fewer delay lines than frames", "p\n0\n3\n4\n3\n0.1", true, 1},
        {"more delay lines than frames", "p\n0\n1\n4\n3\n0.1\n0.2", true, 1},
        {"a delay that is not a number ends the delays", "p\n0\n3\n4\n3\n0.1\nabc\n0.3", true, 1},
        {"a negative delay", "p\n0\n2\n4\n3\n-1\n0.2", true, 0},
        {"empty", "", false, 0},
        {"header cut short", "p\n0\n3\n4", false, 0},
        {"count not a number", "p\n0\nthree\n4\n3", false, 0},
        {"count with trailing text", "p\n0\n3x\n4\n3", false, 0},
        {"negative count", "p\n0\n-1\n4\n3", false, 0},
        {"count over the limit", "p\n0\n1001\n4\n3", false, 0},
        {"zero width", "p\n0\n1\n0\n3", false, 0},
        {"height over the limit", "p\n0\n1\n4\n4097", false, 0},
        {"count past int", "p\n0\n99999999999999999999\n4\n3", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto d = parseGifDescription(c.text);
        // The assertion comes first so that the size is looked at only when the outcome matches;
        // refused cases have no value to look into.
        ASSERT_EQ(d.has_value(), c.readable);
        if (d) {
            EXPECT_EQ(d->delays.size(), c.delays);
        }
    }
}

using GifCacheWriterTest = HouseAdsTest;

TEST_F(GifCacheWriterTest, WritesEveryFrameAndTheDescriptionWithFrameZeroLast) {
    const std::string base = houseads::gifCacheBase(dataDir(), "com.a.b");
    houseads::GifDescription d{"com.a.b", 0, 3, 4, 3, {0.1f, 0.2f, 0.3f}};
    // Each frame has its own colour, so frames stored under the wrong number would be noticed.
    std::vector<std::shared_ptr<const Texture>> frames = {picture(4, 3, {255, 0, 0, 255}),
                                                          picture(4, 3, {0, 255, 0, 255}),
                                                          picture(4, 3, {0, 0, 255, 255})};
    // The result lists the files that could not be written, so an empty one means that all of them
    // are in place.
    ASSERT_TRUE(houseads::writeGifCache(base, d, frames).empty());
    namespace fs = std::filesystem;
    for (int k = 0; k < 3; ++k) {
        Texture back;
        auto bytes = houseads::readFileBytes(houseads::gifFrameFile(base, k));
        ASSERT_TRUE(bytes && back.loadImage(*bytes)) << k;
        // Pixel (0, 0) is the white marker that picture() puts in every frame, so the colour is
        // compared at (1, 1).
        EXPECT_EQ(back.getPixel32(1, 1), frames[static_cast<std::size_t>(k)]->getPixel32(1, 1));
    }
    EXPECT_EQ(houseads::readFileText(houseads::gifDescriptionFile(base)), formatGifDescription(d));
    // Frame 0 is the newest file: it marks the GIF as cached once the rest is in place.
    const auto frame0 = fs::last_write_time(houseads::gifFrameFile(base, 0));
    // Equal times are accepted because a file system may store them too coarsely to tell quick
    // writes apart.
    EXPECT_GE(frame0, fs::last_write_time(houseads::gifFrameFile(base, 2)));
    EXPECT_GE(frame0, fs::last_write_time(houseads::gifDescriptionFile(base)));
    // No temporary file stays behind.
    int cacheFiles = 0;
    for (const auto& e : fs::directory_iterator(dataDir())) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
        // The comparison adds 0 or 1 to the count; three frames and one description make the 4
        // expected below.
        cacheFiles += name.starts_with("com.a.b_gif_");
    }
    EXPECT_EQ(cacheFiles, 4);
}

// The text "old frame" is not a picture, so finding it unchanged afterwards shows that the writer
// left the file alone.
TEST_F(GifCacheWriterTest, ExistingFilesAreNeverReplacedAndMissingOnesAreFilledIn) {
    // A frame 0 left without its description by an earlier crash.
    const std::string base = houseads::gifCacheBase(dataDir(), "com.a.b");
    ASSERT_TRUE(houseads::writeFileAtomically(houseads::gifFrameFile(base, 0), "old frame"));
    houseads::GifDescription d{"com.a.b", 0, 2, 4, 3, {0.1f, 0.2f}};
    // A file that is kept does not count as a failure, so the list is still empty.
    ASSERT_TRUE(houseads::writeGifCache(
                    base, d, {picture(4, 3, {255, 0, 0, 255}), picture(4, 3, {0, 255, 0, 255})})
                    .empty());
    EXPECT_EQ(houseads::readFileText(houseads::gifFrameFile(base, 0)), "old frame");
    EXPECT_TRUE(houseads::fileExists(houseads::gifFrameFile(base, 1)));
    EXPECT_TRUE(houseads::fileExists(houseads::gifDescriptionFile(base)));
}

// The parent folder does not exist, so the first writes fail. Frame 0 must then be held back,
// since its presence would announce a cache that is not there.
TEST_F(GifCacheWriterTest, AFolderThatCannotBeWrittenLeavesNoFrameZero) {
    const std::string base = houseads::gifCacheBase(dataDir() + "/no-such-folder", "com.a.b");
    const auto failed =
        houseads::writeGifCache(base, {"com.a.b", 0, 2, 4, 3, {0.1f, 0.2f}},
                                {picture(4, 3, {255, 0, 0, 255}), picture(4, 3, {0, 255, 0, 255})});
    EXPECT_EQ(failed.size(), 2u);  // Frame 1 and the description; frame 0 is not tried.
    EXPECT_FALSE(houseads::fileExists(houseads::gifFrameFile(base, 0)));
}

// Dots and spaces inside a name are fine, but separators of either kind, control characters such
// as a line end, and the names "." and ".." could lead a path elsewhere or break the line-based
// description.
TEST(HouseAdFilesTest, PlainFileNamesOnly) {
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {{"com.example.farm", true},
                          {"a b", true},
                          {"", false},
                          {".", false},
                          {"..", false},
                          {"a/b", false},
                          {"..\\x", false},
                          {"a\nb", false}};
    for (const Case& c : cases) EXPECT_EQ(houseads::isPlainFileName(c.name), c.plain) << c.name;
}

// An unescaped & or = in the package would be read as the start of another query parameter, so
// they become %26 and %3D.
TEST(HouseAdFilesTest, StoreLinksEncodeThePackage) {
    EXPECT_EQ(houseads::storeDetailsLink("com.example.farm"),
              "market://details?id=com.example.farm");
    EXPECT_EQ(houseads::storeDetailsLink("a&b=c"), "market://details?id=a%26b%3Dc");
}

}  // namespace
}  // namespace fw::test
