// The boot against a server that breaks off, stalls, drips or sends too much: it still hands
// off (3 s after a failed account request, else at its deadline), the failure is in the log, the
// store is what the failure handling leaves, and no partial icon stands in the data folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/net/http.h"
#include "startup/config/quorvane_ads.h"
#include "tests/platform/net/loopback_server.h"
#include "tests/startup/boot/startup_fixture.h"

namespace fw::test {
namespace {

using KzvAdSdk::QuorvaneAds;

class HostileServerBootTest : public StartupTest {
  protected:
    std::string icon(char c) const {
        return server.url(std::string("/icons/com.promo.") + c + ".png");
    }

    // The local document names the loopback server's account and global documents and icons.
    void shipLocalDocument() {
        Attributes local = fullDocument(server.url("/global.xml"), server.url("/account.xml"));
        writeEncrypted("streaming/FieldworkUserDetails.xml", xmlOf(local));
    }
    std::string encrypted(const Attributes& attributes) const {
        return StringCipher::Encrypt(xmlOf(attributes), AGameUtils::Cipher_Passwords());
    }
    void serveDocuments() {
        Attributes account = accountDocument();
        server.route("/account.xml", {.body = encrypted(account)});
        Attributes global = fullDocument(server.url("/global.xml"), server.url("/account.xml"));
        // The promotions are switched on, so the icon chain walks the global packages.
        global["BackFillEnabled"] = "true";
        for (char c = 'A'; c <= 'J'; ++c) global[std::string("Package") + c] = icon(c - 'A' + 'a');
        server.route("/global.xml", {.body = encrypted(global)});
    }

    // Frames of game time with a little real time each, so that a failing transfer is seen well
    // before the deadline; the game time of the hand-off, or -1.
    double handOffTime() {
        world().loadScene("Boot");
        while (world().time().time < 40) {
            world().frame();
            if (world().activeScene()->name() == "AfterBoot") return world().time().time;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return -1;
    }
    bool loggedStartingWith(const std::string& prefix) {
        for (const auto& l : world().log().lines())
            if (l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }

    LoopbackServer server;
};

TEST_F(HostileServerBootTest, ABrokenAccountAnswerEndsTheBootThreeSecondsLater) {
    struct Case {
        const char* name;
        Route account;
    } cases[] = {
        {"reset mid-body", {.body = std::string(600, 'A'), .fault = Fault::DropMidBody}},
        {"short body", {.body = std::string(600, 'A'), .fault = Fault::ShortBody}},
        {"over the document cap", {.extraBytes = (std::size_t{1} << 20) + 1}},
        {"over the cap, no length", {.extraBytes = 3u << 20, .announceLength = false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        shipLocalDocument();
        server.route("/account.xml", c.account);
        double at = handOffTime();
        EXPECT_GT(at, 3);
        EXPECT_LT(at, 25);
        EXPECT_TRUE(logged("L"));
        EXPECT_FALSE(logged("G"));
        EXPECT_TRUE(loggedStartingWith("HTTP: " + server.url("/account.xml") + ": "));
        // The failure handling: the local document's values stand, marked as the only source.
        EXPECT_EQ(QuorvaneAds::isadIDS_loadcounter, 1);
        EXPECT_EQ(QuorvaneAds::AUR, server.url("/account.xml"));
    }
}

TEST_F(HostileServerBootTest, AStalledOrDrippingAccountAnswerLeavesTheHandOffToTheDeadline) {
    for (Fault fault : {Fault::StallAfterHead, Fault::Drip}) {
        SCOPED_TRACE(static_cast<int>(fault));
        TearDown();
        SetUp();
        shipLocalDocument();
        server.route("/account.xml", {.body = std::string(600, 'A'), .fault = fault});
        double at = handOffTime();
        EXPECT_NEAR(at, 26, 0.1);
        EXPECT_FALSE(logged("L"));
        EXPECT_FALSE(logged("G"));
        EXPECT_EQ(QuorvaneAds::isadIDS_loadcounter, 0);
        // The boot scene has gone with the routine that waited: the transfer is dropped, and
        // said so; nothing reaches the store.
        world().runFrames(3);
        EXPECT_TRUE(logged("HTTP: " + server.url("/account.xml") +
                           ": dropped unfinished: nobody waits for it any more"));
        EXPECT_EQ(QuorvaneAds::isadIDS_loadcounter, 0);
        EXPECT_NE(world().activeScene()->name(), "Boot");
    }
}

TEST_F(HostileServerBootTest, AnOversizedIconIsNeverCachedNorLeftHalfWritten) {
    shipLocalDocument();
    serveDocuments();
    const std::string big(std::size_t{17} << 20, 'i');
    server.route("/icons/com.promo.a.png", {.extraBytes = big.size(), .announceLength = false});
    double at = handOffTime();
    EXPECT_NEAR(at, 26, 0.1);
    EXPECT_TRUE(logged("G"));
    EXPECT_TRUE(logged("Internet not connected-- couldnot find icon"));
    EXPECT_TRUE(logged("HTTP: " + icon('a') + ": " + overCapError(HttpOptions{}.maxPictureBytes)));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path("data"))) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
        EXPECT_NE(name, "com.promo.a.png");
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST_F(HostileServerBootTest, IconsAreCachedWholeUnderTheirPackageName) {
    shipLocalDocument();
    serveDocuments();
    const std::string picture(70'000, 'p');
    for (char c = 'a'; c <= 'j'; ++c)
        server.route(std::string("/icons/com.promo.") + c + ".png", {.body = picture});
    handOffTime();
    for (char c = 'a'; c <= 'j'; ++c) {
        auto file = std::filesystem::path(path("data")) / (std::string("com.promo.") + c + ".png");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_EQ(std::filesystem::file_size(file), picture.size());
    }
    for (const auto& entry : std::filesystem::directory_iterator(path("data")))
        EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos);
}

TEST_F(HostileServerBootTest, AShippedPictureThatDoesNotDecodeIsLogged) {
    shipLocalDocument();
    writeFile("streaming/FieldworkDisclaimer.png", "\x89PNG\r\n\x1a\n but the rest is not");
    world().loadScene("Boot");
    world().runFrames(5);
    EXPECT_TRUE(logged("Picture not decoded: " + path("streaming/FieldworkDisclaimer.png")));
}

}  // namespace
}  // namespace fw::test
