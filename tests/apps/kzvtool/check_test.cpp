// kzvtool check over string streams: what it prints is what the game's walk sets.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/kzvtool/commands.h"
#include "platform/core/registry.h"
#include "startup/cipher/pass_phrase.h"
#include "startup/cipher/string_cipher.h"
#include "startup/config/document_parser.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/xml_kind.h"
#include "tests/startup/config/sample_documents.h"

namespace kzv {
namespace {

using fw::test::account;
using fw::test::Document;
using fw::test::fullGlobal;
using fw::test::minimalLocal;

struct CheckRun {
    int status;
    std::string out, err;
    // getline yields no empty line after a final newline, so back() is the last line printed.
    std::vector<std::string> lines() const {
        std::vector<std::string> v;
        std::istringstream s(out);
        for (std::string l; std::getline(s, l);) v.push_back(l);
        return v;
    }
};

class CheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side out of each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("fw-check-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // The pass phrase and the configuration store belong to the process, not to the test, so
        // the phrase is kept here for TearDown to put back, and the store is reset both before and
        // after.
        passPhrase_ = cipherPasswords();
        KzvAdSdk::resetConfigurationStore();
    }
    void TearDown() override {
        overrideCipherPasswords(passPhrase_);
        KzvAdSdk::resetConfigurationStore();
        std::filesystem::remove_all(dir_);
    }

    std::string write(const std::string& name, const std::string& text) {
        const std::string p = (dir_ / name).string();
        // Binary mode keeps line ends and cipher text as given, and the temporary stream closes at
        // the end of its statement, so the file is complete when the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Runs the command inside the test process with string streams for its input and outputs; a
    // file argument of "-" makes it read `stdinText`.
    CheckRun check(const Args& args, const std::string& stdinText = "") {
        std::istringstream in(stdinText);
        std::ostringstream out, err;
        const int status = cmdCheck(args, in, out, err);
        return {status, out.str(), err.str()};
    }

    std::filesystem::path dir_;
    std::string passPhrase_;
};

TEST_F(CheckTest, PlainLocalDocumentPrintsEachFieldThenComplete) {
    const CheckRun r = check({"local", write("local.xml", minimalLocal().xml()), "--plain"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.lines();
    ASSERT_GT(lines.size(), 3u);
    // Fields set to an empty value are printed too, with nothing after the equals sign.
    EXPECT_EQ(lines[0], "AdIDs.IronSourceId = ");
    EXPECT_EQ(lines[1], "AdIDs.AppLovinId = ");
    EXPECT_EQ(lines[2], "AdIDs.AdmobBannerID = ca-app-pub-1111111111111111/1111111111");
    EXPECT_EQ(lines.back(), "complete");
    EXPECT_EQ(lines[lines.size() - 2], "prefs.StartAppID = 205000001");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Quorvanelocal.xmltype = AGlobal"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AdIDs.LeadboltAppTrackerID = acbedgfh"),
              lines.end());
    // The tool leaves the store as it found it.
    EXPECT_FALSE(KzvAdSdk::AdIDs::AdmobBannerID.has_value());
    // The walk had set the type to AGlobal, as its printed line shows, so Local means the change
    // did not outlast the command.
    EXPECT_EQ(currentXmlType(), XML::Local);
}

TEST_F(CheckTest, AStoppedWalkNamesTheAttributeAndPrintsNothingAfterIt) {
    // The walk asks for FBNative_Loading_AllID first and takes FBNativeLoadingID in its place.
    // With the second erased the document has neither, and the walk stops.
    const std::string file = write("local.xml", minimalLocal().erase("FBNativeLoadingID").xml());
    const CheckRun r = check({"local", file, "--plain"});
    EXPECT_EQ(r.status, 1);
    const auto lines = r.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(),
              "stopped at FBNative_Loading_AllID: missing, and so is its fallback "
              "FBNativeLoadingID");
    // The line before the stop is the last field that was set, so what came earlier is still
    // reported.
    EXPECT_EQ(lines[lines.size() - 2], "AdIDs.FBNativeID_All = 1000_2001");
}

TEST_F(CheckTest, TheKindDecidesWhatIsRead) {
    Document d = account("True");
    // Gives the account walk an attribute that it has to pass over; read as global, the same file
    // fails for want of AdmobInter.
    d.set("AdmobBanner", "ignored by the account rules");
    const std::string file = write("account.xml", d.xml());
    const CheckRun a = check({"account", file, "--plain"});
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.out.find("AdIDs.AdmobBannerID"), std::string::npos);
    EXPECT_NE(a.out.find("QuorvaneAds.PackageJ = "), std::string::npos);
    // The newline in the search ends the value, so a longer type name would not match.
    EXPECT_NE(a.out.find("Quorvanelocal.xmltype = Global\n"), std::string::npos);

    const CheckRun g = check({"global", file, "--plain"});
    EXPECT_EQ(g.status, 1);
    EXPECT_EQ(g.lines().back(), "stopped at AdmobInter: required attribute is missing");
}

// Every store field the game's own walk changes is printed, with the value the game ends with.
TEST_F(CheckTest, PrintsExactlyWhatTheGameSets) {
    const std::string text = fullGlobal().xml();
    std::map<std::string, fw::Value> defaults, after;
    // Copies the current static fields of the three types, found through the registry, into a map
    // keyed "Type.field".
    auto snapshot = [](std::map<std::string, fw::Value>& into) {
        for (const char* type : {"AdIDs", "QuorvaneAds", "AGameUtils"})
            for (const auto& f : fw::Registry::get().find(type)->statics)
                into[std::string(type) + "." + f.name] = f.get();
    };
    // Set before the first snapshot, so that they count as the starting state and not as changes
    // made by the walk.
    currentXmlType() = XML::Global;
    KzvAdSdk::QuorvaneAds::isadIDS_loadcounter = 2;
    snapshot(defaults);
    ASSERT_TRUE(KzvAdSdk::walkConfigurationDocument(text).complete);
    snapshot(after);
    // Without the reset, the command would start on the values the direct walk has just left.
    KzvAdSdk::resetConfigurationStore();

    const CheckRun r = check({"global", write("global.xml", text), "--plain"});
    ASSERT_EQ(r.status, 0) << r.out;
    std::map<std::string, std::string> printed;  // Last value printed per field.
    for (const std::string& line : r.lines()) {
        // Lines such as "complete" carry no field and are passed over.
        const auto eq = line.find(" = ");
        if (eq == std::string::npos) continue;
        std::string field = line.substr(0, eq);
        // A list prints one line per entry: "QuorvaneAds.arlist[0] = x" is filed under
        // "QuorvaneAds.arlist" as "(entries)", so its presence is checked but not its content. For
        // a plain field the value starts 3 characters on, after " = ".
        const auto bracket = field.find('[');
        printed[bracket == std::string::npos ? field : field.substr(0, bracket)] =
            bracket == std::string::npos ? line.substr(eq + 3) : "(entries)";
    }
    // Two walks can draw different values for these, so they must be printed but their values are
    // not compared.
    const std::set<std::string> drawnAtRandom = {"AdIDs.NativeGameName", "AdIDs.NativeURL",
                                                 "AdIDs.LocalNativeGameName",
                                                 "AdIDs.LocalNativeURL"};
    for (const auto& [name, value] : after) {
        // A field that the walk left at its default need not be printed.
        if (name == "QuorvaneAds.dataObj" || value == defaults.at(name)) continue;
        ASSERT_TRUE(printed.count(name)) << name << " is set by the game but not printed";
        if (printed[name] == "(entries)" || drawnAtRandom.count(name) || name == "QuorvaneAds.ni")
            continue;
        EXPECT_EQ(printed[name], value.isNone() ? "(none)" : fw::toDisplay(value)) << name;
    }
}

TEST_F(CheckTest, EncryptedDocumentsAndPassFiles) {
    const std::string text = minimalLocal().xml();
    const std::string sealed = write("local.enc", StringCipher::Encrypt(text, cipherPasswords()));
    EXPECT_EQ(check({"local", sealed}).status, 0);
    EXPECT_EQ(check({"local", "-"}, StringCipher::Encrypt(text, cipherPasswords())).status, 0);

    // Without --plain the input is taken as cipher text. A plain document must then fail and print
    // no fields, as must the one below that is sealed with another phrase.
    const CheckRun plainAsCipher = check({"local", write("local.xml", text)});
    EXPECT_EQ(plainAsCipher.status, 1);
    EXPECT_TRUE(plainAsCipher.out.empty());
    EXPECT_FALSE(plainAsCipher.err.empty());

    const std::string other = write("other.enc", StringCipher::Encrypt(text, "Other0Phrase1234"));
    const CheckRun wrong = check({"local", other});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(wrong.out.empty());
    // The phrase file ends in a carriage return and a newline, which must not become part of the
    // phrase.
    EXPECT_EQ(
        check({"local", other, "--pass-file", write("pass.txt", "Other0Phrase1234\r\n")}).status,
        0);
}

TEST_F(CheckTest, CommandLineAndFileErrors) {
    const std::string file = write("local.xml", minimalLocal().xml());
    // Status 2 is for a wrong command line: nothing given, no file, an unknown kind, an unknown
    // option, one argument too many, and an option without its value.
    for (const Args& args : std::vector<Args>{{},
                                              {"local"},
                                              {"remote", file},
                                              {"local", file, "--fast"},
                                              {"local", file, "extra"},
                                              {"local", file, "--pass-file"}})
        EXPECT_EQ(check(args).status, 2) << ::testing::PrintToString(args);
    // These command lines are well formed, so a file that is not there and a pass file without a
    // phrase give 1 instead.
    EXPECT_EQ(check({"local", (dir_ / "missing.xml").string(), "--plain"}).status, 1);
    EXPECT_EQ(check({"local", file, "--pass-file", write("empty.txt", "\n")}).status, 1);
}

TEST_F(CheckTest, NeverCrashesOnAnyInput) {
    // A constant seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::vector<std::string> inputs = {"", "\n", std::string(1 << 16, '<'),
                                       "<Ads>" + std::string(2000, '\0') + "</Ads>",
                                       std::string(20000, '<') + "a" + std::string(20000, '>')};
    std::string deep;
    // Opens 100000 elements and closes none, to try the parser on extreme nesting.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    inputs.push_back(deep);
    const std::string doc = fullGlobal().xml();
    for (int i = 0; i < 200; ++i) {
        std::string s = doc;
        // Up to 8 bytes of a good document are overwritten, and the text is then cut at a random
        // length, from nothing to one byte short of the whole.
        for (int k = 0; k < 8; ++k) s[random() % s.size()] = static_cast<char>(random() % 256);
        inputs.push_back(s.substr(0, random() % s.size()));
    }
    // With 6 fixed and 200 damaged inputs, 3 kinds and 2 modes, this makes 206 * 3 * 2 = 1236
    // runs.
    for (const std::string& input : inputs)
        for (const char* kind : {"local", "account", "global"}) {
            const CheckRun plain = check({kind, "-", "--plain"}, input);
            EXPECT_TRUE(plain.status == 0 || plain.status == 1);
            // None of the inputs is cipher text, so the run without --plain has to fail for each.
            EXPECT_EQ(check({kind, "-"}, input).status, 1);
        }
}

}  // namespace
}  // namespace kzv

namespace kzv {
namespace {

// A document in a content-server tree: every GIF, picture and icon address the tree does not
// hold is reported, and the check fails; the same document outside a tree checks clean.
TEST_F(CheckTest, MediaAddressesTheTreeDoesNotHoldAreReported) {
    Document d = fullGlobal();
    d.set("GICONUR", "http://127.0.0.1/promo/gifs/com.a.gone.gif");
    d.set("FullInsterUR_A", "http://127.0.0.1/promo/full/com.a.gone.png?v=2");
    const std::filesystem::path tree = dir_ / "server";
    std::filesystem::create_directories(tree / "config" / "Game");
    // The document lies in config/Game under the tree's root, and the path of a media address is
    // looked up from that same root.
    const std::string file = (tree / "config" / "Game" / "global.xml").string();
    std::ofstream(file, std::ios::binary) << d.xml();
    const std::string outside = write("global.xml", d.xml());

    // The tree holds every media file the document names but those two.
    const CheckRun all = check({"global", outside, "--plain"});
    ASSERT_EQ(all.status, 0) << all.out;
    int media = 0;
    for (const std::string& line : all.lines()) {
        const std::size_t eq = line.find(" = http://");
        if (eq == std::string::npos) continue;
        const bool listed = line.starts_with("QuorvaneAds.arlistgif[") ||
                            line.starts_with("QuorvaneAds.arlistfullinster[") ||
                            line.starts_with("QuorvaneAds.arlist[");
        // Addresses in other fields, and the two that are meant to be missing, get no file.
        if (!listed || line.find("com.a.gone") != std::string::npos) continue;
        std::string path = line.substr(eq + 3);
        path = path.substr(path.find('/', 7) + 1);
        std::filesystem::create_directories((tree / path).parent_path());
        // Any content will do, as the check asks whether the file exists and not what it holds.
        std::ofstream(tree / path) << "media";
        ++media;
    }
    // If the loop had matched no line, the run below would show nothing about addresses that are
    // found.
    EXPECT_GT(media, 0);

    const CheckRun r = check({"global", file, "--plain"});
    // The walk itself still ends in "complete"; the missing media alone turn the status to 1.
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> missing;
    for (const std::string& line : r.lines())
        if (line.starts_with("missing: ")) missing.push_back(line);
    EXPECT_EQ(missing,
              (std::vector<std::string>{"missing: QuorvaneAds.arlistgif[0] = "
                                        "http://127.0.0.1/promo/gifs/com.a.gone.gif",
                                        "missing: QuorvaneAds.arlistfullinster[0] = "
                                        "http://127.0.0.1/promo/full/com.a.gone.png?v=2"}));
    EXPECT_EQ(r.lines().back(), "complete");
}

}  // namespace
}  // namespace kzv
