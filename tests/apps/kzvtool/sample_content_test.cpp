/*
 * Runs the sample-content command once into a temporary folder and checks the tree it leaves:
 * which files exist, what the encrypted documents and texts hold, and whether the pictures and
 * GIFs decode. Suite set-up keeps the folder, the exit status and the command's output in static
 * members; the fixture's tests only read them, so they can run in any order. Each of those tests
 * asserts a zero status first, so a failed command shows its own log instead of a run of missing
 * files. The two tests outside the fixture cover refused arguments and refused target folders, and
 * use paths of their own.
 */
#include "apps/kzvtool/content/sample_content.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/kzvtool/commands.h"
#include "apps/kzvtool/sample_target.h"
#include "platform/image/texture.h"
#include "startup/cipher/pass_phrase.h"
#include "startup/cipher/string_cipher.h"

namespace {

namespace fs = std::filesystem;

// Must stay without a trailing slash: set-up adds one for the command, while the tests build the
// expected addresses as this text plus "/config/...".
const std::string kServer = "http://127.0.0.1:47999/publisher";
// The file names spelled out in the tests, such as "OrchardUserDetails.xml", repeat this id, so a
// change here has to be made there too.
const std::string kGameId = "Orchard";
const std::string kSamplePass = "Sample9Test4Pass";

// Binary mode keeps ciphertext and picture bytes unchanged. A file that cannot be opened gives an
// empty string, so the failure shows up in the caller's decrypt or decode check.
std::string readSampleFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads only the first IDs element. Without one, pugixml's null node has no attributes and the map
// comes back empty; of two attributes with the same name the later one wins.
std::map<std::string, std::string> idsAttributes(const pugi::xml_document& doc) {
    std::map<std::string, std::string> out;
    for (auto a : doc.document_element().child("IDs").attributes()) out[a.name()] = a.value();
    return out;
}

// One tree for the whole suite: it is made through the command, with a game id, a server URL
// with a path and a trailing "/", and a pass phrase that is not the build's.
class SampleContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running side by side out of each other's folders.
        dir_ =
            new fs::path(fs::temp_directory_path() / ("kzv_sample_" + std::to_string(::getpid())));
        fs::remove_all(*dir_);
        fs::create_directories(*dir_ / "streaming");
        // Makes the target non-empty, so the command needs --force, and gives the stale-file check
        // something to look for. The temporary stream closes at the end of the statement, so the
        // text is on disk before the command runs.
        std::ofstream(*dir_ / "streaming" / "stale.txt") << "old";
        // Has to come before the command, so that the tree is encrypted with the phrase the tests
        // decrypt with.
        overrideCipherPasswords(kSamplePass);
        std::istringstream in;
        std::ostringstream out, err;
        status_ = kzv::cmdSampleContent(
            {dir_->string(), "--server", kServer + "/", "--game-id", kGameId, "--force"}, in, out,
            err);
        log_ = out.str() + err.str();
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }

    // Decrypts and parses a document of the tree.
    static std::map<std::string, std::string> document(const std::string& relative) {
        std::string error;
        auto plain = StringCipher::Decrypt(readSampleFile(*dir_ / relative), kSamplePass, &error);
        // The checks here are EXPECT because gtest's fatal ASSERT cannot be used in a function
        // that returns a value. After a failed decryption the empty text is parsed, fails as well,
        // and the caller gets an empty map.
        EXPECT_TRUE(plain) << relative << ": " << error;
        pugi::xml_document doc;
        auto parsed = doc.load_string(plain.value_or("").c_str());
        EXPECT_TRUE(parsed) << relative << ": " << parsed.description();
        // A second IDs element would go unread by idsAttributes, so exactly one is demanded.
        EXPECT_EQ(std::distance(doc.document_element().children("IDs").begin(),
                                doc.document_element().children("IDs").end()),
                  1)
            << relative;
        return idsAttributes(doc);
    }

    static inline fs::path* dir_ = nullptr;
    // Starts as a failure, so only a command that ran and returned 0 lets the tests go on.
    static inline int status_ = -1;
    static inline std::string log_;
};

TEST_F(SampleContentTest, WritesEveryShippedAndServedFileAndDropsStaleOnes) {
    ASSERT_EQ(status_, 0) << log_;
    for (const auto& name : kzv::shippedFileNames(kGameId)) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(*dir_ / "streaming" / name));
        EXPECT_GT(fs::file_size(*dir_ / "streaming" / name), 0u);
    }
    EXPECT_FALSE(fs::exists(*dir_ / "streaming" / "stale.txt"));
    // Spelled out, so that one name is checked independently of what shippedFileNames returns.
    EXPECT_TRUE(fs::exists(*dir_ / "streaming" / "OrchardUserDetails.xml"));
    const fs::path server = *dir_ / "server";
    EXPECT_TRUE(fs::is_regular_file(server / "config" / kGameId / "account.xml"));
    EXPECT_TRUE(fs::is_regular_file(server / "config" / kGameId / "global.xml"));
    for (const auto& p : kzv::samplePromotions()) {
        SCOPED_TRACE(p.package);
        EXPECT_TRUE(fs::is_regular_file(server / "promo" / "icons" / (p.package + ".png")));
        EXPECT_TRUE(fs::is_regular_file(server / "promo" / "gifs" / (p.package + ".gif")));
        EXPECT_TRUE(fs::is_regular_file(server / "promo" / "full" / (p.package + ".png")));
    }
}

TEST_F(SampleContentTest, DocumentsCarryWhatEachKindRequires) {
    ASSERT_EQ(status_, 0) << log_;
    const std::vector<std::string> identifiers = {
        "AdmobBanner",        "AdmobInter",      "LeadboltAppTrackerID",
        "HeyZapPublisherKey", "FlurryID",        "GoogleAnalyticsID",
        "UnityAdID",          "StartApp",        "FBAnalyticID",
        "FBNativeID",         "FBInterestialID", "FBBannerID",
        "ADmobnative",        "ADMobFill",       "FBNativeLoadingID",
        "FBNativeExitID",     "FBNativeFailID",  "FBNativePauseID",
        "FBNativeSuccessID"};
    const std::vector<std::string> addresses = {"DN", "FlurryID", "UR", "AUR"};
    std::vector<std::string> fivePackages, promotion = {"NativePopupCount"};
    // A to E go into both lists and F to J only into the promotion list. That gives 5 package
    // names in the first and 1 + 10 * 2 = 21 names in the second.
    for (char c = 'A'; c <= 'J'; ++c) {
        if (c <= 'E') fivePackages.push_back(std::string("Package") + c);
        promotion.push_back(std::string("Package") + c);
        promotion.push_back(std::string("FullInsterUR_") + c);
    }

    struct Case {
        std::string file;
        std::vector<std::vector<std::string>> required;
        std::vector<std::string> absent;
    };
    // The local document stops at PackageE, hence PackageF among its absent names, while the two
    // served ones run to PackageJ.
    const Case cases[] = {
        {"streaming/OrchardUserDetails.xml",
         {identifiers, addresses, fivePackages},
         {"AD_NativePopup", "adDelay", "LocalNativePopup", "PackageF", "GICONUR"}},
        {"server/config/Orchard/account.xml",
         {fivePackages, promotion},
         {"AdmobBanner", "UR", "AUR", "StartApp"}},
        {"server/config/Orchard/global.xml",
         {identifiers, addresses, promotion, {"AD_NativePopup", "adDelay", "GICONUR_I"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto ids = document(c.file);
        // Passes for "True" or "true" and fails for "False", which has no t. A missing attribute
        // reads as an empty string and fails too.
        EXPECT_NE(ids["BackFillEnabled"].find_first_of("tT"), std::string::npos);
        for (const auto& group : c.required)
            for (const auto& name : group) EXPECT_TRUE(ids.count(name)) << name;
        for (const auto& name : c.absent) EXPECT_FALSE(ids.count(name)) << name;
        if (ids.count("LeadboltAppTrackerID")) {
            EXPECT_GE(ids["LeadboltAppTrackerID"].size(), 5u);
        }
        if (ids.count("UR")) {
            // An exact match, so a server URL whose trailing slash was kept would show here as
            // "publisher//config".
            EXPECT_EQ(ids["UR"], kServer + "/config/Orchard/global.xml");
            EXPECT_EQ(ids["AUR"], kServer + "/config/Orchard/account.xml");
        }
        if (ids.count("NativePopupCount")) {
            int n = std::stoi(ids["NativePopupCount"]);
            EXPECT_GT(n, 0);
            // The numbering starts at 0: a count of 3 needs NativeGameName0 to NativeGameName2 and
            // the matching URLs. A gap reads as an empty string and fails both checks.
            for (int i = 0; i < n; ++i) {
                EXPECT_FALSE(ids["NativeGameName" + std::to_string(i)].empty());
                EXPECT_TRUE(ids["NativeURL" + std::to_string(i)].starts_with("com."));
            }
        }
    }
}

// Every URL of every document points under the server URL at a file of DIR/server whose name
// is a promoted package (or is one of the two documents), as the game takes package names from
// URLs.
TEST_F(SampleContentTest, EveryUrlNamesAServedFile) {
    ASSERT_EQ(status_, 0) << log_;
    std::set<std::string> packages;
    for (const auto& p : kzv::samplePromotions()) packages.insert(p.package);
    // Counts the addresses seen, so that documents without a single URL cannot pass by skipping
    // the loop body.
    int urls = 0;
    for (std::string file :
         {"streaming/OrchardUserDetails.xml", "server/config/Orchard/account.xml",
          "server/config/Orchard/global.xml"}) {
        for (const auto& [name, value] : document(file)) {
            if (value.find("://") == std::string::npos) continue;
            SCOPED_TRACE(file + " " + name + "=" + value);
            ++urls;
            // Fatal, because the cut below is only meaningful after this prefix. The server URL
            // has 32 characters, so substr(33) turns the UR value into
            // "config/Orchard/global.xml", a path relative to the server folder.
            ASSERT_TRUE(value.starts_with(kServer + "/"));
            fs::path served = *dir_ / "server" / value.substr(kServer.size() + 1);
            EXPECT_TRUE(fs::is_regular_file(served));
            if (name != "UR" && name != "AUR") {
                // stem() drops only the last extension, so the dots inside a package name survive:
                // "com.a.b.png" gives "com.a.b".
                EXPECT_TRUE(packages.count(served.stem().string()));
            }
        }
    }
    EXPECT_GT(urls, 0);
}

TEST_F(SampleContentTest, PicturesDecodeAtTheirSizes) {
    ASSERT_EQ(status_, 0) << log_;
    struct Case {
        fs::path file;
        int width, height;
    };
    std::vector<Case> cases = {
        {"streaming/OrchardDisclaimer.png", 512, 512},
        {"streaming/OrchardConsentS1.jpg", 1280, 720},
        {"streaming/OrchardConsentS2.jpg", 1280, 720},
        {"streaming/OrchardPrivacyPanel.jpg", 1280, 720},
        {"streaming/OrchardWithDrawpanel.jpg", 1280, 720},
        {"streaming/OrchardUserSplash.jpg", 1280, 720},
    };
    for (const auto& p : kzv::samplePromotions()) {
        cases.push_back({"server/promo/icons/" + p.package + ".png", 256, 256});
        cases.push_back({"server/promo/full/" + p.package + ".png", 1280, 720});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string bytes = readSampleFile(*dir_ / c.file);
        fw::Texture t;
        // Fatal, since sizes and pixels say nothing about a picture that did not load.
        ASSERT_TRUE(t.loadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
        EXPECT_EQ(t.width(), c.width);
        EXPECT_EQ(t.height(), c.height);
        // Drawn, not blank: the corners and the centre are not all one colour.
        std::set<std::tuple<int, int, int>> colours;
        // For a 1280 by 720 picture the points are (2, 2), (640, 360), (1277, 717) and (426, 540).
        for (auto [x, y] :
             {std::pair{2, 2}, std::pair{c.width / 2, c.height / 2},
              std::pair{c.width - 3, c.height - 3}, std::pair{c.width / 3, c.height * 3 / 4}}) {
            auto px = t.getPixel32(x, y);
            // Dividing by 16 makes near shades equal, for example 200 and 205 both give 12, so
            // slight JPEG noise seldom counts as a second colour.
            colours.insert({px.r / 16, px.g / 16, px.b / 16});
        }
        EXPECT_GT(colours.size(), 1u);
    }
}

TEST_F(SampleContentTest, GifsOpenWithGiflibAndAnimateForever) {
    ASSERT_EQ(status_, 0) << log_;
    for (const auto& p : kzv::samplePromotions()) {
        SCOPED_TRACE(p.package);
        const fs::path file = *dir_ / "server" / "promo" / "gifs" / (p.package + ".gif");
        int error = 0;
        GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
        ASSERT_NE(gif, nullptr) << GifErrorString(error);
        // Reads the whole file into memory; SavedImages and ImageCount are complete only after
        // this.
        ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
        EXPECT_GT(gif->ImageCount, 1);
        bool loops = false;
        const SavedImage& first = gif->SavedImages[0];
        // The bound stops one short of the end, so the looping extension counts only when another
        // block follows it, which is where its loop data sits.
        for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
            const auto& b = first.ExtensionBlocks[i];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::string(reinterpret_cast<char*>(b.Bytes), 11) == "NETSCAPE2.0")
                loops = true;
        }
        EXPECT_TRUE(loops);
        for (int i = 0; i < gif->ImageCount; ++i) {
            GraphicsControlBlock gcb{};
            // giflib returns an error for a frame without a graphics control block, so each frame
            // must carry its own delay.
            ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
            EXPECT_GT(gcb.DelayTime, 0);
        }
        // Consecutive frames differ: it moves. (Later frames hold only what changed.)
        auto raster = [](const SavedImage& image) {
            // One byte per pixel, with the length given explicitly because colour index 0 is a
            // valid byte and would otherwise end the string. Frames of different area compare as
            // different through their length.
            return std::string(reinterpret_cast<char*>(image.RasterBits),
                               static_cast<std::size_t>(image.ImageDesc.Width) *
                                   static_cast<std::size_t>(image.ImageDesc.Height));
        };
        EXPECT_NE(raster(gif->SavedImages[0]), raster(gif->SavedImages[1]));
        // Frees the saved images, so it has to follow the last use of `first` and of the rasters.
        DGifCloseFile(gif, &error);
    }
}

TEST_F(SampleContentTest, ShippedTextsDecryptToLinesAndThePrivacyText) {
    ASSERT_EQ(status_, 0) << log_;
    for (std::string name : {"OrchardLoadText.txt", "LoadText.txt"}) {
        SCOPED_TRACE(name);
        auto words = StringCipher::Decrypt(readSampleFile(*dir_ / "streaming" / name), kSamplePass);
        ASSERT_TRUE(words);
        std::vector<std::string> lines;
        std::istringstream in(*words);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        EXPECT_EQ(lines, kzv::sampleLoadingWords());
        // getline gives the same two lines for "a\nb" and "a\nb\n", so a final newline has to be
        // checked separately.
        EXPECT_FALSE(words->ends_with('\n'));
    }
    auto privacy = StringCipher::Decrypt(readSampleFile(*dir_ / "streaming/OrchardUserContent.txt"),
                                         kSamplePass);
    // Compares an optional with a text: a failed decryption holds no value and so is unequal.
    EXPECT_EQ(privacy, kzv::samplePrivacyText());
    // A different pass phrase must give no value at all, not garbled text.
    EXPECT_FALSE(StringCipher::Decrypt(readSampleFile(*dir_ / "streaming/OrchardUserContent.txt"),
                                       "Fw7kQ2mZp9Lx4RtX"));
}

TEST(SampleContentCommand, RefusesBadArguments) {
    // In order: no arguments, no server, an option without its value, a wrong scheme, no host, a
    // query in the URL, a game id that climbs out of its folder, an empty game id, and an unknown
    // option.
    const std::vector<kzv::Args> bad = {
        {},
        {"/tmp/kzv_never"},
        {"/tmp/kzv_never", "--server"},
        {"/tmp/kzv_never", "--server", "ftp://127.0.0.1/"},
        {"/tmp/kzv_never", "--server", "http://"},
        {"/tmp/kzv_never", "--server", "http://127.0.0.1/a?b=c"},
        {"/tmp/kzv_never", "--server", "http://127.0.0.1", "--game-id", "../up"},
        {"/tmp/kzv_never", "--server", "http://127.0.0.1", "--game-id", ""},
        {"/tmp/kzv_never", "--server", "http://127.0.0.1", "--port", "1"},
    };
    for (const auto& args : bad) {
        std::istringstream in;
        std::ostringstream out, err;
        // Status 2 stands for bad arguments, as opposed to 1 for a refused target folder in the
        // next test.
        EXPECT_EQ(kzv::cmdSampleContent(args, in, out, err), 2);
        EXPECT_FALSE(err.str().empty());
    }
    // The arguments must be rejected before the target folder is created.
    EXPECT_FALSE(fs::exists("/tmp/kzv_never"));
}

TEST(SampleContentCommand, WritesOnlyIntoAnEmptyOrNewFolderUnlessForced) {
    const fs::path dir = fs::temp_directory_path() / ("kzv_target_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "server");
    fs::create_directories(dir / "empty");
    std::ofstream(dir / "server" / "keep.txt") << "the publisher's own file";
    struct Case {
        fs::path target;
        bool force;
        const char* says;  // Empty: the tree may be written there.
    } cases[] = {
        {"/", false, "file-system root"},
        {"/", true, "file-system root"},
        {"/tmp/..", true, "file-system root"},
        {dir, false, "not empty; --force"},
        {dir / "server" / "keep.txt", true, "is not a folder"},
        {dir / "new" / "tree", false, ""},
        {dir / "empty", false, ""},
        {dir, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.string() + (c.force ? " --force" : ""));
        std::string why = kzv::sampleContentRefusal(c.target, c.force);
        // Allowed targets are only asked about, not written, so the folders stay as set up for the
        // cases that follow.
        if (*c.says == '\0') {
            EXPECT_EQ(why, "");
            continue;
        }
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        // The command says the same and writes nothing.
        kzv::Args args{c.target.string(), "--server", "http://127.0.0.1:1"};
        if (c.force) args.push_back("--force");
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(kzv::cmdSampleContent(args, in, out, err), 1);
        EXPECT_EQ(err.str(), "kzvtool sample-content: " + why + "\n");
        EXPECT_TRUE(fs::exists(dir / "server" / "keep.txt"));
    }
    // Forced, the tree replaces the server folder whole.
    std::istringstream in;
    std::ostringstream out, err;
    // Runs after the loop because it removes keep.txt, which the refused cases check is still
    // there.
    EXPECT_EQ(kzv::cmdSampleContent({dir.string(), "--server", "http://127.0.0.1:1", "--force"}, in,
                                    out, err),
              0)
        << err.str();
    EXPECT_FALSE(fs::exists(dir / "server" / "keep.txt"));
    EXPECT_TRUE(fs::is_directory(dir / "streaming"));
    fs::remove_all(dir);
}

}  // namespace
