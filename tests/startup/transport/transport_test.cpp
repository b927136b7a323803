// The transport: one GET per request reported to its delegate, the offline path of setConfig,
// the outcome counter of init, and the small SDK utilities.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/prefs/preferences.h"
#include "startup/config/ad_ids.h"
#include "startup/config/quorvane_ads.h"
#include "startup/config/xml_kind.h"
#include "startup/transport/install_clock.h"
#include "startup/transport/network_handler.h"
#include "startup/transport/utils_kzv_sdk.h"

namespace {

// Records what the transport reports.
class RecordingDelegate : public KZVNetworkHandlerDelegate {
  public:
    // Successes and failures share one list in arrival order, told apart by prefix, so a single
    // comparison checks the kind, the text and the number of reports.
    std::vector<std::string> calls;
    void NetworkCallFailure(std::string message) override { calls.push_back("failure:" + message); }
    void NetworkCallSuccess(std::string response) override {
        calls.push_back("success:" + response);
    }
};

}  // namespace

FW_REGISTER(RecordingDelegate, "RecordingDelegate") {
    r.base<KZVNetworkHandlerDelegate>();
}

namespace fw::test {
namespace {

using KzvAdSdk::QuorvaneAds;

// A world with temporary streaming and data folders and a "server" folder of files to request, and
// the store at its defaults for every test. The transport sits below the boot, so its tests need no
// boot controller.
class TransportFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name make the folder unique, so test processes running side
        // by side do not touch each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("fw-transport-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would otherwise leak its files into
        // this test.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "streaming");
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "server");
        // The store and the debug flag are static and outlive the fixture, so both are reset
        // before and after each test.
        KzvAdSdk::resetConfigurationStore();
        UtilsKzvSdk::isDebugOn = false;
    }
    void TearDown() override {
        // The world was given folders under dir_, so it is destroyed before they are deleted.
        world_.reset();
        KzvAdSdk::resetConfigurationStore();
        UtilsKzvSdk::isDebugOn = false;
        std::filesystem::remove_all(dir_);
    }

    // Builds the world on the first call. Tests that otherwise use only static functions call it
    // as a bare statement so that a world exists before those functions run.
    World& world() {
        if (!world_) {
            WorldConfig c;
            c.streamingDir = (dir_ / "streaming").string();
            c.dataDir = (dir_ / "data").string();
            world_ = std::make_unique<World>(std::move(c));
        }
        return *world_;
    }
    // The result also serves as a request address: the tests assign it to AUR and so need no
    // running server.
    std::string path(const std::string& relative) const { return (dir_ / relative).string(); }
    void writeFile(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // later request reads it.
        std::ofstream(dir_ / relative, std::ios::binary) << text;
    }
    // Reads world_ directly instead of through world(), so the test must have built the world
    // before.
    bool logged(const std::string& line) const { return world_->log().count(line) > 0; }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<World> world_;
};

class TransportTest : public TransportFolderTest {
  protected:
    // The component is created once and its address is kept. The pointer is not cleared when its
    // object is destroyed, so a test that destroys the object must not call this again.
    RecordingDelegate& delegate() {
        if (!delegate_)
            delegate_ = &world().createObject("Delegate").addComponent<RecordingDelegate>();
        return *delegate_;
    }
    // Requests `url` as the account document and runs frames until the request is reported.
    std::vector<std::string> fetch(const std::string& url) {
        QuorvaneAds::AUR = url;
        // The kind has to be set before seturl, which picks its address by it; AGlobal selects
        // AUR.
        currentXmlType() = XML::AGlobal;
        auto handler = std::make_shared<NetworkHandler>(delegate());
        handler->seturl();
        handler->setPackage("com.fieldwork.game");
        handler.reset();  // The waiting routine keeps it alive.
        // Stops at the first report or after 60 frames. Old entries in calls would end the loop at
        // once and be returned as the result, so callers clear the list between requests.
        for (int i = 0; i < 60 && delegate().calls.empty(); ++i) world().frame();
        return delegate().calls;
    }

  private:
    RecordingDelegate* delegate_ = nullptr;
};

TEST_F(TransportTest, EachRequestEndsInExactlyOneDelegateCall) {
    writeFile("server/account.xml", "U2FsdGVkIGRvY3VtZW50");
    // This file can be read just like the first one, so the failure expected for it comes from its
    // content and not from the transfer.
    writeFile("server/parked.html", "<html><div class=\"site-info\">parked</div></html>");
    struct Case {
        const char* file;
        std::string expected;
    } cases[] = {
        {"server/account.xml", "success:U2FsdGVkIGRvY3VtZW50"},
        {"server/parked.html", "failure:No Ad File Found"},
    };
    for (const auto& c : cases) {
        delegate().calls.clear();
        EXPECT_THAT(fetch(path(c.file)), ::testing::ElementsAre(c.expected)) << c.file;
    }
    delegate().calls.clear();
    auto missing = fetch(path("server/missing.xml"));
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_THAT(missing[0], ::testing::StartsWith("failure:"));
    // The wording of a transfer error is left open; it only has to be more than the bare prefix.
    EXPECT_NE(missing[0], "failure:");
    // fetch returns at the first report, so a second one could only show up in these extra frames.
    world().runFrames(5);
    EXPECT_EQ(delegate().calls.size(), 1u);
}

TEST_F(TransportTest, SeturlFollowsTheDocumentKind) {
    QuorvaneAds::UR = "http://127.0.0.1/global.xml";
    QuorvaneAds::AUR = "http://127.0.0.1/account.xml";
    NetworkHandler handler(delegate());
    // A marker value: Local runs first and must leave it alone, while the two later kinds
    // overwrite it with AUR and UR.
    handler.url = "before";
    currentXmlType() = XML::Local;
    handler.seturl();
    EXPECT_EQ(handler.url, "before");
    currentXmlType() = XML::AGlobal;
    handler.seturl();
    EXPECT_EQ(handler.url, QuorvaneAds::AUR);
    currentXmlType() = XML::Global;
    handler.seturl();
    EXPECT_EQ(handler.url, QuorvaneAds::UR);
}

TEST_F(TransportTest, NoCallbackWhenTheDelegateGoesFirstOrTheNetworkIsDown) {
    writeFile("server/account.xml", "text");
    QuorvaneAds::AUR = path("server/account.xml");
    currentXmlType() = XML::AGlobal;
    auto handler = std::make_shared<NetworkHandler>(delegate());
    handler->seturl();
    handler->setPackage("p");
    // The request has been started but no frame has run yet, so the delegate disappears while the
    // result is still pending.
    world().destroy(delegate().gameObject());
    world().runFrames(5);
    EXPECT_FALSE(handler->networkDelegate);  // Gone with its object, never called.

    world().device().setReachability(Reachability::NotReachable);
    // The first delegate is gone, so this half needs its own. AUR and the kind still hold from
    // above, which leaves the lost network as the reason for the silence.
    auto& other = world().createObject("Other").addComponent<RecordingDelegate>();
    auto second = std::make_shared<NetworkHandler>(other);
    second->seturl();
    second->setPackage("p");
    world().runFrames(5);
    EXPECT_TRUE(other.calls.empty());
    EXPECT_TRUE(logged("Internet Not Available..."));
}

TEST_F(TransportTest, SetConfigOfflineMarksTheStoreAndSendsNothing) {
    world().device().setReachability(Reachability::NotReachable);
    QuorvaneAds::AUR = path("server/account.xml");
    currentXmlType() = XML::AGlobal;
    auto handler = std::make_shared<NetworkHandler>(delegate());
    QuorvaneAds::setConfig(false, "com.fieldwork.game", "Fieldwork", "1", handler.get(), 2);
    EXPECT_TRUE(QuorvaneAds::HaltEverything);
    // The offline path counts as one outcome although no request was made.
    EXPECT_EQ(QuorvaneAds::isadIDS_loadcounter, 1);
    EXPECT_EQ(QuorvaneAds::Current_ScreenOrientation, 2);
    // An empty address shows that setConfig stopped before choosing one.
    EXPECT_EQ(handler->url, "");
    EXPECT_FALSE(KzvAdSdk::AdIDs::AppName);
    // Both lines are expected although SetUp turned isDebugOn off.
    EXPECT_TRUE(logged("KZV SDK::Version 3.4 Updated on 30/9/2015"));
    EXPECT_TRUE(logged("KZV SDK::Internet not Available. Dont Expect any ads."));

    // While halted, a late result changes nothing.
    QuorvaneAds::isadIDS_loadcounter = 0;
    // The same kind of unreadable text makes init throw when nothing is halted, as
    // InitCountsTheOutcomeBeforeParsing shows. Here it must return quietly, before both counting
    // and parsing.
    QuorvaneAds::init(std::string("anything"));
    QuorvaneAds::init(std::nullopt);
    EXPECT_EQ(QuorvaneAds::isadIDS_loadcounter, 0);
}

TEST_F(TransportTest, SetConfigOnlineSendsTheRequestAndRecordsTheApp) {
    writeFile("server/account.xml", "body");
    QuorvaneAds::AUR = path("server/account.xml");
    currentXmlType() = XML::AGlobal;
    auto handler = std::make_shared<NetworkHandler>(delegate());
    // The test never calls seturl or setPackage itself; setConfig has to do what starts the
    // request.
    QuorvaneAds::setConfig(false, "com.fieldwork.game", "Fieldwork", "1", handler.get(), 1);
    EXPECT_FALSE(QuorvaneAds::HaltEverything);
    EXPECT_EQ(QuorvaneAds::packageName, "com.fieldwork.game");
    EXPECT_EQ(KzvAdSdk::AdIDs::AppName, "Fieldwork");
    EXPECT_EQ(KzvAdSdk::AdIDs::AppBundleID, "1");
    // setConfig got only a raw pointer, so from here the handler lives on through its pending
    // request alone.
    handler.reset();
    world().runFrames(5);
    EXPECT_THAT(delegate().calls, ::testing::ElementsAre("success:body"));
}

TEST_F(TransportTest, InitCountsTheOutcomeBeforeParsing) {
    world();
    // No text stands for a failed request, and it is counted too.
    QuorvaneAds::init(std::nullopt);
    EXPECT_EQ(QuorvaneAds::isadIDS_loadcounter, 1);
    // A text that does not decrypt still counts as a received document, and the failure
    // reaches the caller.
    EXPECT_ANY_THROW(QuorvaneAds::init(std::string("not a document")));
    EXPECT_EQ(QuorvaneAds::isadIDS_loadcounter, 2);
}

TEST(GetProductName, TakesThePackageFromTheFileName) {
    struct Case {
        std::string url;
        std::optional<std::string> expected;
    } cases[] = {
        {"http://127.0.0.1/promo/icons/alpha.beta.png", "alpha.beta"},
        {"http://127.0.0.1/promo/icons/com.game.gif?v=2", "com.game"},
        {"https://cdn.example/x/com.farm.full.png", "com.farm.full"},
        {"com.farm.png", std::nullopt},                  // No "/".
        {"http://127.0.0.1/icons/", std::nullopt},       // No "." at all... in the host only.
        {"http://localhost/icons/noext", std::nullopt},  // No "." anywhere.
        {"http://127.0.0.1/icons/.png", std::nullopt},   // Empty name.
        {"http://127.0.0.1/icons/...png", std::nullopt},
        {"http://127.0.0.1/icons/a\\..\\b.png", std::nullopt},
        {"http://127.0.0.1/icons/bad\x01name.png", std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.url == "http://127.0.0.1/icons/") {
            // The host has a "." but the file name is empty and has none: a stopping error.
            EXPECT_ANY_THROW(KzvAdSdk::QuorvaneAds::GetProductName(c.url));
            continue;
        }
        EXPECT_EQ(KzvAdSdk::QuorvaneAds::GetProductName(c.url), c.expected) << c.url;
    }
    // A file name without "." behind a host with one is an error that stops the caller.
    EXPECT_ANY_THROW(KzvAdSdk::QuorvaneAds::GetProductName("http://127.0.0.1/icons/noext"));
}

TEST_F(TransportTest, StoreLinksEncodeTheirValues) {
    AGameUtils::PACKAGE_NAME = "com.fieldwork.game";
    AGameUtils::MORE_APPS_DN = "Kzv Games & Co";
    world();
    AGameUtils::rateUsLink();
    AGameUtils::moreAppsLink();
    // Unencoded, "&" and "=" would end the id and add a second parameter; as %26 and %3D they stay
    // inside the one value.
    AGameUtils::PACKAGE_NAME = "a&id=evil";
    AGameUtils::rateUsLink();
    EXPECT_THAT(world().device().openedUrls(),
                ::testing::ElementsAre("market://details?id=com.fieldwork.game",
                                       "market://search?q=pub:Kzv%20Games%20%26%20Co",
                                       "market://details?id=a%26id%3Devil"));
}

TEST_F(TransportTest, InstalledAppsOnlyOnAndroid) {
    world().device().installPackage("com.promo.a");
    EXPECT_TRUE(QuorvaneAds::isapppresent("com.promo.a"));
    EXPECT_FALSE(QuorvaneAds::isapppresent("com.promo.b"));
    // The package stays installed and only the platform changes, so the false comes from the
    // platform check.
    world().device().setPlatform(Platform::Desktop);
    EXPECT_FALSE(QuorvaneAds::isapppresent("com.promo.a"));
}

TEST_F(TransportTest, UniqueIdIsFixedAtFirstUse) {
    // The clock source is global. The lambdas below capture locals by reference, so the saved
    // source must be back in place before the test returns.
    InstallMomentSource saved = installClock();
    CalendarMoment first;
    first.localMilliseconds = 63579000000000;
    first.utcYear = 2015;
    first.utcMonth = 9;
    first.utcDay = 30;
    first.utcHour = 7;
    first.utcMinute = 5;
    CalendarMoment later = first;
    later.localMilliseconds += 1000;
    later.utcMonth = 12;
    installClock() = [&] { return first; };
    world();
    std::string id = QuorvaneAds::getUniqueID();
    // The local milliseconds, 63579000000000, are followed directly by the padded UTC time "07:05"
    // and the date.
    EXPECT_EQ(id, "6357900000000007:05 30 September,2015");
    installClock() = [&] { return later; };
    // The clock has moved on by a second and to another month, but the id kept in the preferences
    // wins.
    EXPECT_EQ(QuorvaneAds::getUniqueID(), id);
    // Without the stored key the next call builds a new id from the later moment: 63579000001000,
    // then "07:05", now in December.
    world().prefs().deleteKey("getUniqueIDs");
    EXPECT_EQ(QuorvaneAds::getUniqueID(), "6357900000100007:05 30 December,2015");
    installClock() = saved;
}

TEST_F(TransportTest, RandomPromotionIsNoneUntilTheListIsFilled) {
    world();
    EXPECT_FALSE(QuorvaneAds::getaddsurlpackage());
    // The pick is random, so every entry gets the same address to make the result predictable.
    for (auto& entry : QuorvaneAds::arrpackages) entry = "http://127.0.0.1/icons/com.a.png";
    EXPECT_EQ(QuorvaneAds::getaddsurlpackage(), "http://127.0.0.1/icons/com.a.png");
}

TEST_F(TransportTest, SdkLogIsSilentUnlessDebuggingAndNeverShowsThePassPhrase) {
    world();
    UtilsKzvSdk::Log("quiet");
    EXPECT_FALSE(logged("quiet"));
    UtilsKzvSdk::isDebugOn = true;
    // The pass phrase is put in the middle of the line to show that only it is masked and the text
    // around it survives.
    UtilsKzvSdk::Log("key=" + AGameUtils::Cipher_Passwords() + ";");
    EXPECT_TRUE(logged("key=****;"));
}

struct CountingReceiver : KzvAdSdk::IuserInIcentivizedCallback {
    int rewards = 0;
    void incentivizeUsers() override { ++rewards; }
};

TEST_F(TransportTest, RewardGoesToTheRegisteredReceiver) {
    world();
    UtilsKzvSdk::isDebugOn = true;
    // With no receiver set, the event is only logged. It is not kept for later, as the single
    // reward counted below confirms.
    QuorvaneAds::VideoAdRewardedEvent(10);
    EXPECT_TRUE(logged("CallbackObj is Null..User will not be rewarded."));
    CountingReceiver receiver;
    QuorvaneAds::callbackObj = &receiver;
    QuorvaneAds::VideoAdRewardedEvent(10);
    // callbackObj is a static raw pointer to a local, so it is cleared before the receiver goes
    // out of scope.
    QuorvaneAds::callbackObj = nullptr;
    EXPECT_EQ(receiver.rewards, 1);
    EXPECT_TRUE(logged("The Video was successfully shown. User shall be rewarded."));
}

TEST_F(TransportTest, StartAppIdGoesToThePreferences) {
    world();
    // The id must be set before the networks are initialized, since that call copies it to the
    // preferences.
    KzvAdSdk::AdIDs::StartAppID = "205000000";
    QuorvaneAds::InitializeAllAdNetworks();
    EXPECT_EQ(world().prefs().getString("StartAppID"), "205000000");
}

}  // namespace
}  // namespace fw::test
