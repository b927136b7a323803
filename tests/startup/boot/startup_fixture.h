#pragma once
// A world over the game's content with a temporary streaming folder and data folder, the
// configuration store and the boot state back at their start-of-process values, and helpers
// that write encrypted shipped files and configuration documents.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/core/class_state.h"
#include "platform/core/world.h"
#include "startup/boot/quorvanelocal.h"
#include "startup/cipher/string_cipher.h"
#include "startup/config/agame_utils.h"
#include "startup/config/quorvane_ads.h"
#include "startup/transport/utils_kzv_sdk.h"

namespace fw::test {

using Attributes = std::map<std::string, std::string>;

// The attributes a local or global document must carry to be read to its end.
inline Attributes fullDocument(const std::string& ur, const std::string& aur) {
    Attributes a{{"AdmobBanner", "ca-app-pub-0000000000000000/0000000001"},
                 {"AdmobInter", "ca-app-pub-0000000000000000/0000000002"},
                 {"LeadboltAppTrackerID", "abcdefg"},
                 {"HeyZapPublisherKey", "hz"},
                 {"FlurryID", "FLURRYKEY"},
                 {"GoogleAnalyticsID", "ga"},
                 {"UnityAdID", "1234567"},
                 {"StartApp", "205000000"},
                 {"FBAnalyticID", "100000000000001"},
                 {"FBNativeID", "1_2"},
                 {"FBInterestialID", "1_3"},
                 {"FBBannerID", "1_4"},
                 {"ADmobnative", "ca-app-pub-0000000000000000/0000000003"},
                 {"FBNativeLoadingID", "1_5"},
                 {"FBNativeExitID", "1_6"},
                 {"FBNativeFailID", "1_7"},
                 {"FBNativePauseID", "1_8"},
                 {"FBNativeSuccessID", "1_9"},
                 {"ADMobFill", "true"},
                 {"BackFillEnabled", "false"},
                 {"DN", "Fieldwork Studio"},
                 {"UR", ur},
                 {"AUR", aur}};
    for (char c = 'A'; c <= 'J'; ++c)
        a[std::string("Package") + c] = std::string("http://127.0.0.1/icons/com.promo.") +
                                        static_cast<char>(c - 'A' + 'a') + ".png";
    return a;
}

// The account document: the house-ad switch and the first five packages.
inline Attributes accountDocument() {
    Attributes a{{"BackFillEnabled", "false"}};
    for (char c = 'A'; c <= 'E'; ++c)
        a[std::string("Package") + c] = std::string("http://127.0.0.1/icons/com.promo.") +
                                        static_cast<char>(c - 'A' + 'a') + ".png";
    return a;
}

inline std::string xmlOf(const Attributes& attributes) {
    std::string s = "<?xml version=\"1.0\"?>\n<Ads>\n  <IDs";
    for (const auto& [k, v] : attributes) s += "\n    " + k + "=\"" + v + "\"";
    return s + " />\n</Ads>\n";
}

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("fw-startup-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "streaming");
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "server");
        fw::restoreClassState();
        // The default check address is the sample server's port, which a scenario running in
        // parallel may be serving: unit tests check against a file that is never there.
        Quorvanelocal::connectivityCheckUrl = (dir_ / "no-connectivity-check").string();
        UtilsKzvSdk::isDebugOn = false;
    }
    void TearDown() override {
        world_.reset();
        fw::restoreClassState();
        std::filesystem::remove_all(dir_);
    }

    World& world() {
        if (!world_) {
            WorldConfig c;
            c.streamingDir = (dir_ / "streaming").string();
            c.dataDir = (dir_ / "data").string();
            world_ = std::make_unique<World>(std::move(c));
        }
        return *world_;
    }

    std::string path(const std::string& relative) const { return (dir_ / relative).string(); }
    void writeFile(const std::string& relative, const std::string& text) {
        std::ofstream(dir_ / relative, std::ios::binary) << text;
    }
    void writeEncrypted(const std::string& relative, const std::string& plain) {
        writeFile(relative, StringCipher::Encrypt(plain, AGameUtils::Cipher_Passwords()));
    }

    bool logged(const std::string& line) const {
        for (const auto& l : world_->log().lines())
            if (l.text == line) return true;
        return false;
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : world_->log().lines()) n += l.text == line;
        return n;
    }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<World> world_;
};

}  // namespace fw::test
