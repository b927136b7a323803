/*
 * Checks what the three banner hosts (main menu, gameplay and level player) ask of the ad
 * controller when they start, and how they react when a house ad closes. The fixture first brings
 * up the ad manager, since the hosts work through its live controllers; each test then adds a host
 * and runs one frame. Requests are recognised by their log lines, counted from a mark taken just
 * before the step. The hosts also share static flags and a static handler list, so the order in
 * which they start matters.
 */
#include <functional>
#include <string>
#include <vector>

#include "ads/callpoints/gameplay_prefab.h"
#include "ads/callpoints/level_player_prefab.h"
#include "ads/callpoints/main_menu_prefab.h"
#include "platform/device/device.h"
#include "startup/config/ad_ids.h"
#include "startup/config/quorvane_ads.h"
#include "tests/ads/callpoints/callpoints_fixture.h"

namespace fw::test {
namespace {

using AdType = AdsMainManagerController::AdType;

enum class Host { MainMenu, Gameplay, LevelPlayer };

// Log line taken as proof that the controller was asked for its banner.
constexpr const char* kBannerAsked = "No Banner Showing Calling Banner";

class BannerHostTest : public CallPointsTest {
  protected:
    BannerHostTest() {
        KzvAdSdk::AdIDs::AdDelayValue = "abc";  // The overlay shows; nothing reaches a network.
        // The manager must exist and have run a frame before a host starts, because the tests
        // reach its controllers through live().
        GameObject& m = world().instantiate(*world().templateAsset("AdManager"));
        world().dontDestroyOnLoad(m);
        world().frame();
    }

    // Starts one host of `kind` (one frame) and returns its object.
    GameObject& start(Host kind) {
        GameObject& o = world().createObject("Host");
        switch (kind) {
            case Host::MainMenu:
                o.addComponent<MainMenuPrefab>();
                break;
            case Host::Gameplay:
                o.addComponent<GameplayPrefab>();
                break;
            case Host::LevelPlayer:
                o.addComponent<LevelPlayerPrefab>();
                break;
        }
        world().frame();
        return o;
    }
    static int fbSet() { return AdsFBInterstitialController::live()->fb_idSelector; }
};

// mainmenufirst is true after boot and any host clears it. A main menu that finds it true shows
// its banner but skips the overlay and the interstitial; a level player asks in either case, and a
// gameplay host never does in these steps.
TEST_F(BannerHostTest, OnlyTheFirstHostAfterBootSparesTheMainMenuItsInterstitial) {
    struct Step {
        Host host;
        bool asks;       // "Activing": the overlay and a delayed interstitial call.
        // Compared only when asks is true; in the other steps it is a filler.
        AdType kind;     // The overlay's kind when it asks.
        bool banner;     // The controller is asked for its banner.
        int fbSelector;  // Audience Network interstitial set afterwards.
    };
    struct Case {
        const char* label;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"menu, menu, menu",
         {{Host::MainMenu, false, AdType::SELECTION, true, 5},
          {Host::MainMenu, true, AdType::SELECTION, true, 0},
          {Host::MainMenu, true, AdType::SELECTION, true, 0}}},
        {"level screen first, then the menu",
         {{Host::LevelPlayer, true, AdType::GP, false, 0},
          {Host::MainMenu, true, AdType::SELECTION, true, 0}}},
        {"gameplay first, then the menu",
         {{Host::Gameplay, false, AdType::SELECTION, false, 2},
          {Host::MainMenu, true, AdType::SELECTION, true, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The flag is static and the previous case has cleared it, so every case has to return to
        // the state after boot.
        MainMenuPrefab::mainmenufirst = true;
        for (const Step& s : c.steps) {
            // No host sets 5, so finding it afterwards means the selector was left alone, as with
            // the very first menu. Otherwise the menu and the level player set 0 and gameplay sets
            // 2.
            AdsFBInterstitialController::live()->fb_idSelector = 5;
            // Starting from a stopped game makes the final check meaningful: the host itself has
            // to set the time scale back to 1.
            world().setTimeScale(0);
            const std::size_t from = mark();
            start(s.host);
            EXPECT_EQ(logged("Activing", from), s.asks);
            if (s.asks) {
                EXPECT_EQ(AdLoadWarning::_instance->LoadType, s.kind);
            }
            EXPECT_EQ(logged(kBannerAsked, from), s.banner);
            EXPECT_EQ(fbSet(), s.fbSelector);
            EXPECT_FALSE(MainMenuPrefab::mainmenufirst);
            EXPECT_EQ(world().time().timeScale, 1.0);
        }
    }
}

// Offline, a host must leave no trace: no log line, no handler, the boot flag still set and the
// game still stopped. Keeping the flag means that a later menu with network still counts as the
// first.
TEST_F(BannerHostTest, WithoutNetworkAHostDoesNothing) {
    world().device().setReachability(Reachability::NotReachable);
    for (Host h : {Host::MainMenu, Host::Gameplay, Host::LevelPlayer}) {
        world().setTimeScale(0);
        const std::size_t from = mark();
        const std::size_t handlers = AdsMainManagerController::crossbtn.size();
        start(h);
        EXPECT_EQ(mark(), from);
        EXPECT_EQ(AdsMainManagerController::crossbtn.size(), handlers);
        EXPECT_TRUE(MainMenuPrefab::mainmenufirst);
        EXPECT_EQ(world().time().timeScale, 0.0);
    }
}

TEST_F(BannerHostTest, TheMainMenuTellsTheNativePanelAndClearsTheBigBannerFlag) {
    // Skips the special case of the first menu, so this is an ordinary menu start.
    MainMenuPrefab::mainmenufirst = false;
    // Both flags are raised beforehand, so finding them false afterwards shows that the start
    // cleared them.
    AdsManagerMainMenu::IsBigBannerShowing = true;
    AdCallingHelper::PanelActivate = true;
    start(Host::MainMenu);
    EXPECT_TRUE(NativePanelLink::panelsMayRequest);
    EXPECT_FALSE(AdsManagerMainMenu::IsBigBannerShowing);
    EXPECT_FALSE(AdCallingHelper::PanelActivate);
}

// The menu and the level player ask for the normal banner again, while gameplay asks for the smart
// banner.
TEST_F(BannerHostTest, AClosedHouseAdRestoresTheBannerUnlessTheNativePanelShows) {
    KzvAdSdk::QuorvaneAds::AdmobFill = true;
    struct Case {
        Host host;
        const char* restore;  // What the host asks for when a house ad closes.
    };
    const Case cases[] = {{Host::MainMenu, kBannerAsked},
                          {Host::LevelPlayer, kBannerAsked},
                          {Host::Gameplay, "request to smart banner"}};
    AdsMainManagerController* controller = AdsMainManagerController::live();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restore);
        GameObject& host = start(c.host);
        world().runFor(4);  // The overlay of a host that asked has gone.

        std::size_t from = mark();
        controller->raise_fullinster_crossbtn_Event();
        // Exactly one request: a host that had subscribed twice would produce two.
        EXPECT_EQ(count(c.restore, from), 1);

        // While the native panel is showing, the handler still runs but must not bring the banner
        // back.
        controller->is_nativebanercheck = true;
        from = mark();
        controller->raise_fullinster_crossbtn_Event();
        EXPECT_EQ(count(c.restore, from), 0);
        // Lowered again so that the silence checked next can come only from the disabled host.
        controller->is_nativebanercheck = false;

        host.setActive(false);  // Disabled: unsubscribed.
        from = mark();
        controller->raise_fullinster_crossbtn_Event();
        EXPECT_EQ(count(c.restore, from), 0);
        EXPECT_EQ(AdsMainManagerController::crossbtn.size(), 0u);
        // Removed before the next case, so that only one host exists at a time.
        world().destroy(host);
        world().frame();
    }
}

// The platform decides only about the banner request: even with AdMob fill on, no smart banner is
// asked for, yet the host still picks interstitial set 2 and subscribes its handler.
TEST_F(BannerHostTest, OffAndroidTheGameplayHostLeavesTheBannersAlone) {
    KzvAdSdk::QuorvaneAds::AdmobFill = true;
    world().device().setPlatform(Platform::Desktop);
    const std::size_t from = mark();
    start(Host::Gameplay);
    EXPECT_FALSE(logged("request to smart banner", from));
    EXPECT_EQ(fbSet(), 2);
    EXPECT_EQ(AdsMainManagerController::crossbtn.size(), 1u);
}

}  // namespace
}  // namespace fw::test
