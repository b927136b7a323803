// The native ad panel over the sandbox networks: identifiers, attempt sequences and fallbacks,
// click rates, the delayed reveal and the button releases, waiting for a house ad, disabling.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/callpoints/ad_calling_helper.h"
#include "ads/mediation/house_ad_sources.h"
#include "ads/mediation/mediation_trace.h"
#include "houseads/native/native_ad_test.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/text.h"
#include "startup/config/ad_ids.h"
#include "startup/config/store_defaults.h"
#include "tests/ads/adapters/adapter_fixture.h"

namespace fw::adapters_test {
namespace {

using KzvAdSdk::AdIDs;
using KzvAdSdk::QuorvaneAds;
using Type = NativeAdTest::NativeAdtype;
using Place = NativeAdTest::Adplacementtype;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Every identifier gets its own text, so a logged load shows at once which type and which attempt
// it came from.
void setNativeIdentifiers() {
    AdIDs::FBNativeID_Custom = "Native_Custom";
    AdIDs::FBNativeID = "Native";
    AdIDs::FBNativeID_All = "Native_All";
    AdIDs::FBNativeExitID_Custom = "Exit_Custom";
    AdIDs::FBNativeExitID = "Exit";
    AdIDs::FBNativeExitID_All = "Exit_All";
    AdIDs::FBNativeLoadingID_Custom = "Loading_Custom";
    AdIDs::FBNativeLoadingID = "Loading";
    AdIDs::FBNativeLoadingID_All = "Loading_All";
    AdIDs::FBNativeSucessID_Custom = "Sucess_Custom";
    AdIDs::FBNativeSucessID = "Sucess";
    AdIDs::FBNativeSucessID_All = "Sucess_All";
    AdIDs::FBNativeFailID_Custom = "Fail_Custom";
    AdIDs::FBNativeFailID = "Fail";
    AdIDs::FBNativeFailID_All = "Fail_All";
    AdIDs::FBNativePauseID_Custom = "Pause_Custom";
    AdIDs::FBNativePauseID = "Pause";
    AdIDs::FBNativePauseID_All = "Pause_All";
    AdIDs::FBNativeFullScreenID = "FullScreen";
    AdIDs::AdmobBigBannerID = "BigSplash";
    AdIDs::AdmobLoadingBigBannerID = "BigLoading";
    AdIDs::AdmobPanalBigBannerID = "BigPanel";
}

// Fixture for native ad panels in a sandbox world: it sets the identifiers, network orders and
// start switch that a waking panel depends on, so tests only change what their case needs. Flags
// on QuorvaneAds are class-wide and are set before spawn(), since waking the panel starts its
// work.
class NativePanelTest : public AdapterTest {
  protected:
    // The base fixture has restored the class-wide state.
    NativePanelTest() {
        setNativeIdentifiers();
        for (int list : {5, 6, 7})  // The default native orders: Audience Network first.
            QuorvaneAds::setdata_orderstring(list,
                                             KzvAdSdk::StoreDefaults::kNetworkOrders[list].order);
        // With this false a panel wakes but requests nothing, so it is set before any panel is
        // spawned.
        NativeAdTest::native_Start = true;
        makeManager();
        world.runFrames(1);
    }

    // A copy of the panel template for a place, its type and placement set before it wakes.
    NativeAdTest& spawn(const std::string& templ, std::optional<Type> type = {},
                        std::optional<Place> place = {}) {
        GameObject* original = world.templateAsset(templ);
        EXPECT_NE(original, nullptr);
        // Copied under an inactive holder, so it wakes only once its fields are set.
        GameObject& holder = world.createObject("Holder");
        holder.setActive(false);
        GameObject& copy = world.instantiate(*original, &holder);
        auto* panel = copy.getComponent<NativeAdTest>();
        if (type) panel->nativetype = *type;
        if (place) panel->Adplace = *place;
        // Wakes the panel inside this call, before any frame runs. The holder stays its parent, so
        // tests destroy the parent to remove both.
        holder.setActive(true);
        return *panel;
    }

    // The placement ids the panel asked the sandbox for, in order.
    std::vector<std::string> loadsFrom(std::size_t from) const {
        std::vector<std::string> ids;
        // The rfind below with position 0 tests only the start of the line, so it works as a
        // starts-with check; what follows the prefix is the identifier.
        const std::string prefix = "FBID +++++++++++++++++++  nativeID ";
        for (const std::string& line : linesFrom(from))
            if (line.rfind(prefix, 0) == 0) ids.push_back(line.substr(prefix.size()));
        return ids;
    }
    bool gifShown(NativeAdTest& panel) const {
        GameObject* gif = panel.gameObject().find("GifSplash");
        return gif && gif->activeSelf();
    }
    std::string bigBannerUnit() const {
        // The banner view is shared by the whole class, so it may still be the one an earlier
        // panel asked for.
        return AdsManagerMainMenu::big_bannerView ? AdsManagerMainMenu::big_bannerView->unit()
                                                  : std::string("none");
    }
};

TEST_F(NativePanelTest, IdentifierTableByTypeAndAttemptFlags) {
    struct Case {
        Type type;
        const char* custom;  // check1 clear
        const char* plain;   // check1 set, check2 clear
        const char* all;     // both set
    };
    const Case cases[] = {
        {Type::Simple, "Native_Custom", "Native", "Native_All"},
        {Type::Splashloading, "Native_Custom", "Native", "Native_All"},
        {Type::StartSplash, "Native_Custom", "Native", "Native_All"},
        {Type::Panel, "Exit_Custom", "Exit", "Exit_All"},
        {Type::Exit, "Exit_Custom", "Exit", "Exit_All"},
        {Type::Levelloading, "Loading_Custom", "Loading", "Loading_All"},
        {Type::Success, "Sucess_Custom", "Sucess", "Sucess_All"},
        {Type::Fail, "Fail_Custom", "Fail", "Fail_All"},
        {Type::Pause, "Pause_Custom", "Pause", "Pause_All"},
        {Type::FullScreen, "kept", "kept", "FullScreen"},
    };
    // Keeps the panel from loading on its own, so that only the direct calls below decide the
    // identifier.
    NativeAdTest::native_Start = false;
    NativeAdTest& panel = spawn("NativeAdPanel");
    for (const Case& c : cases) {
        SCOPED_TRACE(fwEnumNames(c.type)[static_cast<int>(c.type)]);
        panel.nativetype = c.type;
        // Full screen has an identifier only when both flags are set; before that chooseNativeID()
        // leaves nativeID as it was. The marker is put back for each case so that this shows.
        panel.nativeID = "kept";
        panel.check1 = panel.check2 = false;
        EXPECT_EQ(panel.chooseNativeID(), c.custom);
        panel.check1 = true;
        EXPECT_EQ(panel.chooseNativeID(), c.plain);
        panel.check2 = true;
        EXPECT_EQ(panel.chooseNativeID(), c.all);
    }
}

TEST_F(NativePanelTest, EveryAttemptFailingEndsInTheTypesFallback) {
    struct Case {
        const char* name;
        Type type;
        Place place;
        bool fill;       // The type's Audience Network fill flag.
        bool bigBanner;  // AdmobBigBanner (the type flags stay at their default, set).
        std::vector<std::string> loads;
        std::string bigBannerUnit;  // "none" when no big banner was asked for.
        bool gif;
    };
    // After the failed identifiers comes the big banner if its switch is on, otherwise the GIF.
    // Full screen is the exception: the switch suppresses its GIF although no banner is asked for.
    // A cleared fill flag skips the identifiers altogether, so the list of loads is empty.
    const Case cases[] = {
        {"exit: three ids, then the panel banner",
         Type::Exit,
         Place::Exit,
         true,
         true,
         {"Exit_Custom", "Exit", "Exit_All"},
         "BigPanel",
         false},
        {"exit without fill: straight to the banner",
         Type::Exit,
         Place::Exit,
         false,
         true,
         {},
         "BigPanel",
         false},
        {"exit without fill or banner: the GIF",
         Type::Exit,
         Place::Exit,
         false,
         false,
         {},
         "none",
         true},
        {"level loading: the loading banner",
         Type::Levelloading,
         Place::LoadingLeft,
         true,
         true,
         {"Loading_Custom", "Loading", "Loading_All"},
         "BigLoading",
         false},
        {"start splash: the splash banner",
         Type::StartSplash,
         Place::SplashLeft,
         true,
         true,
         {"Native_Custom", "Native", "Native_All"},
         "BigSplash",
         false},
        {"pause without banner: the GIF",
         Type::Pause,
         Place::Pause,
         true,
         false,
         {"Pause_Custom", "Pause", "Pause_All"},
         "none",
         true},
        {"full screen: one try, then the GIF",
         Type::FullScreen,
         Place::FullScreen,
         true,
         false,
         {"FullScreen"},
         "none",
         true},
        {"full screen under the banner switch: nothing",
         Type::FullScreen,
         Place::FullScreen,
         true,
         true,
         {"FullScreen"},
         "none",
         false},
        {"simple: one try with the _All id",
         Type::Simple,
         Place::SplashLeft,
         true,
         false,
         {"Native_All"},
         "none",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        admob->checkbigbanner = false;  // Each case asks for a fresh big banner.
        // Audience Network refuses every identifier while AdMob fills, so a big banner that is
        // asked for also succeeds and the chain ends there.
        net().setFill(Network::AudienceNetwork, "*", false, "No fill");
        net().setFill(Network::AdMob, "*", true);
        QuorvaneAds::AdmobBigBanner = c.bigBanner;
        QuorvaneAds::FBExitFill = QuorvaneAds::FBLevelFill = QuorvaneAds::FBSplashFill =
            QuorvaneAds::FBPauseFill = c.fill;
        const std::size_t from = mark();
        clearTrace();
        NativeAdTest& panel = spawn("NativeAdPanel", c.type, c.place);
        // 4.1 s: the 2 s ready wait with a little margin, up to three attempts that fail after 0.5
        // s each (0.6 allowed), and 0.2 s for the fallback to appear.
        world.runFor(2.1 + 0.6 * 3 + 0.2);
        EXPECT_THAT(loadsFrom(from), ElementsAreArray(c.loads));
        EXPECT_EQ(gifShown(panel), c.gif);
        EXPECT_TRUE(panel.fbFail);
        // The sequence is one trace record with an ask per identifier and the banner asked.
        ASSERT_FALSE(traceRecords().empty());
        const AdTraceRecord& r = traceRecords().back();
        std::string banner = "none";
        for (const auto& a : r.asks)
            if (a.answer == "big banner requested") banner = a.network.substr(6);
        EXPECT_EQ(banner, c.bigBannerUnit);
        // Compared only when a banner is expected, as the shared view can still hold the unit of
        // the case before: the third row expects "none" right after a row that asked for
        // "BigPanel".
        if (c.bigBannerUnit != "none") {
            EXPECT_EQ(bigBannerUnit(), c.bigBannerUnit);
        }
        EXPECT_EQ(r.placement, std::string("Native ") + fwEnumNames(c.type)[int(c.type)]);
        std::size_t fbAsks = 0;
        for (const auto& a : r.asks) fbAsks += a.answer == "failed: No fill";
        EXPECT_EQ(fbAsks, c.loads.size());
        EXPECT_EQ(r.fallback, c.gif ? "gif" : c.bigBannerUnit != "none" ? "big banner" : "none");
        world.destroy(panel.gameObject().transform().parent()->gameObject());
        world.runFrames(1);
    }
}

TEST_F(NativePanelTest, LoadedAdFillsTheElementsAndRevealsAfterTheDelay) {
    // The pause panel loads only with its fill flag set. The delay flag holds back the reveal, so
    // the ad's texts and pictures are already filled in while the panel is still waiting.
    QuorvaneAds::FBPauseFill = true;
    QuorvaneAds::FBDelayPanelFill = true;
    NativeAdTest& panel = spawn("NativePause");
    // Until an ad gives them theirs, the pictures draw nothing (not white boxes).
    EXPECT_EQ(panel.mediaView.get()->getComponent<RawImage>()->color.a, 0);
    EXPECT_EQ(panel.iconImage.get()->getComponent<RawImage>()->color.a, 0);
    world.runFor(2.0 + 0.6);  // The ready wait, then the first id loads after 0.5 s.
    ASSERT_TRUE(panel.fbAd_isload);
    EXPECT_EQ(panel.nativeID, "Pause_Custom");
    EXPECT_THAT(panel.attempts, ElementsAre("Pause_Custom: loaded"));
    EXPECT_TRUE(NativeAdTest::NativeLoaded);
    EXPECT_EQ(panel.advertiserName->text, "Sandbox Farms");
    EXPECT_EQ(panel.sponsored->text, "Sponsored");
    EXPECT_EQ(panel.callToActionButton.get()->getComponentInChildren<Text>()->text, "Install Now");
    EXPECT_NE(panel.mediaView.get()->getComponent<RawImage>()->texture, nullptr);
    EXPECT_NE(panel.iconImage.get()->getComponent<RawImage>()->texture, nullptr);
    EXPECT_EQ(panel.mediaView.get()->getComponent<RawImage>()->color.a, 1);
    EXPECT_EQ(panel.iconImage.get()->getComponent<RawImage>()->color.a, 1);
    EXPECT_TRUE(panel.adChoices.get()->activeSelf());
    // The background gets an alpha of 150 out of 255, about 0.59; in a panel that requests nothing
    // it stays at 0.
    EXPECT_FLOAT_EQ(panel.getComponent<Image>()->color.a, 150.0f / 255);
    EXPECT_TRUE(AdCallingHelper::PanelActivate);
    // Held 12 checks of 0.3 s before the banner is hidden for it.
    world.runFor(3.3);
    EXPECT_FALSE(ctrl().is_nativebanercheck);
    world.runFor(0.5);
    EXPECT_TRUE(ctrl().is_nativebanercheck);
}

TEST_F(NativePanelTest, BlockedButtonsComeFreeAtTheFirstRelease) {
    QuorvaneAds::FBPauseFill = true;
    QuorvaneAds::FBBtnInteractableFill = true;
    GameObject& resume = world.createObject("Resume");
    Button& button = resume.addComponent<Button>();
    struct Case {
        const char* name;
        bool delayPanel;  // Reveal 3.6 s after loading, release 4 s after it: the 7 s one wins.
        bool fill;        // Without any fill the final failure releases them.
        double blockedUntil, freeAt;  // Real seconds after the ready wait.
    };
    // Times count from the end of the 2 s ready wait, when the buttons are blocked. Loading takes
    // 0.5 s, so the first row frees them at 0.5 + 2 = 2.5 s. In the second, the reveal's release
    // would come at 0.5 + 3.6 + 4 = 8.1 s, after the 7 s one. In the third, three failures of 0.5
    // s each end at 1.5 s.
    const Case cases[] = {
        {"2 s after an undelayed reveal", false, true, 2.3, 2.8},
        {"7 s after blocking before the delayed reveal's 4 s", true, true, 6.8, 7.1},
        {"at the final failure", false, false, 1.3, 1.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuorvaneAds::FBDelayPanelFill = c.delayPanel;
        net().setFill(Network::AudienceNetwork, "*", c.fill);
        button.interactable = true;
        NativeAdTest& panel = spawn("NativePause");
        world.runFor(2.05);
        EXPECT_FALSE(button.interactable);
        // 0.05 s of this have already run above, so the two checks fall at blockedUntil and freeAt
        // themselves.
        world.runFor(c.blockedUntil - 0.05);
        EXPECT_FALSE(button.interactable);
        world.runFor(c.freeAt - c.blockedUntil);
        EXPECT_TRUE(button.interactable);
        world.destroy(panel.gameObject().transform().parent()->gameObject());
        world.runFrames(1);
    }
}

// The blocking takes only what the player could press, and each blocking is released once: a
// button the game keeps switched off is never switched on by the panel.
TEST_F(NativePanelTest, ButtonsTheGameSwitchedOffStayOff) {
    QuorvaneAds::FBPauseFill = true;
    QuorvaneAds::FBBtnInteractableFill = true;
    QuorvaneAds::FBDelayPanelFill = false;
    Button& locked = world.createObject("Locked").addComponent<Button>();
    Button& resume = world.createObject("Resume").addComponent<Button>();
    struct Case {
        const char* name;
        bool offBeforeBlocking;  // Else: switched off by the game after the first release.
    };
    const Case cases[] = {{"off before the blocking", true},
                          {"off between the reveal's release and the 7 s one", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        locked.interactable = !c.offBeforeBlocking;
        resume.interactable = true;
        NativeAdTest& panel = spawn("NativePause");
        world.runFor(2.05);
        EXPECT_FALSE(resume.interactable);
        // Off in both cases, but for different reasons: in the first the game had done it, in the
        // second the blocking did. Only the second may be undone.
        EXPECT_FALSE(locked.interactable);
        world.runFor(2.8);  // Loaded 0.5 s after the wait, released 2 s after the reveal.
        EXPECT_TRUE(resume.interactable);
        EXPECT_EQ(locked.interactable, !c.offBeforeBlocking);
        // In the second case this is the game switching the button off after the first release.
        // The 7 s release is still to come, and as the buttons have already been given back, it
        // must not switch this one on again.
        locked.interactable = false;
        // 2.05 + 2.8 + 4.5 = 9.35 s since waking, and the late release falls at 2 + 7 = 9 s.
        world.runFor(4.5);  // Past the 7 s release.
        EXPECT_FALSE(locked.interactable);
        EXPECT_TRUE(resume.interactable);
        world.destroy(panel.gameObject().transform().parent()->gameObject());
        world.runFrames(1);
    }
}

TEST_F(NativePanelTest, ClickRateOfThePanalTagDecidesTheAdArea) {
    struct Case {
        const char* setting;
        int draw;
        bool before, after;
    };
    // The flag is set when the draw is at most a tenth of the setting: with "30", 3 sets it and 4
    // clears it, and "100" still takes 10. "-1" leaves the flag as it was. The rows for "30" and
    // "100" start from the opposite value, so a call that did nothing would fail them.
    const Case cases[] = {
        {"30", 0, false, true},  {"30", 3, false, true},   {"30", 4, true, false},
        {"30", 10, true, false}, {"-1", 0, true, true},    {"-1", 10, false, false},
        {"x", 0, false, false},  {"100", 10, false, true},
    };
    QuorvaneAds::FBPauseFill = false;  // No load: only the draw matters.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " draw " + std::to_string(c.draw));
        QuorvaneAds::FBClickFillAdjustPanal = c.setting;
        QuorvaneAds::FBClickFill = c.before;
        NativeAdTest::clickDraw = c.draw;
        NativeAdTest& panel = spawn("NativePause");
        panel.temp_clickrate = 0;
        panel.showfbNative();
        EXPECT_EQ(QuorvaneAds::FBClickFill, c.after);
        world.destroy(panel.gameObject().transform().parent()->gameObject());
        world.runFrames(1);
    }
}

TEST_F(NativePanelTest, WaitsForAHouseAdOnScreenAndLoadsWhenItCloses) {
    QuorvaneAds::FBPauseFill = true;
    bool houseAd = true;
    // Captures houseAd by reference, so the assignment further down is what takes the ad off the
    // screen.
    HouseAdSources::homeAdOnScreen = [&] { return houseAd; };
    const std::size_t from = mark();
    NativeAdTest& panel = spawn("NativePause");
    // Longer than the ready wait and the 0.5 s load together, so the empty list comes from the
    // house ad and not from stopping too early.
    world.runFor(3);
    EXPECT_TRUE(NativeAdTest::nativeShowing);
    EXPECT_TRUE(loadsFrom(from).empty());
    houseAd = false;
    panel.showfbNative();  // What the house ad does when it closes.
    // 0.6 s is enough because the call above starts the load without another 2 s ready wait.
    world.runFor(0.6);
    EXPECT_THAT(loadsFrom(from), ElementsAre("Pause_Custom"));
    EXPECT_TRUE(panel.fbAd_isload);
}

TEST_F(NativePanelTest, DisablingDuringARequestDisposesItAndEnablingStartsAgain) {
    QuorvaneAds::FBPauseFill = true;
    QuorvaneAds::FBBtnInteractableFill = true;
    // A latency of 1 s keeps the request open from about 2 s to 3 s after waking, so disabling at
    // 2.2 s falls in the middle of it.
    net().setLatency(Network::AudienceNetwork, "*", 1.0);
    Button& button = world.createObject("Resume").addComponent<Button>();
    NativeAdTest& panel = spawn("NativePause");
    world.runFor(2.2);
    ASSERT_NE(panel.nativeAd, nullptr);
    ASSERT_FALSE(button.interactable);
    // A handle of its own, so the request can still be asked whether it was disposed, whatever the
    // panel does with its field.
    auto request = panel.nativeAd;
    const std::size_t from = mark();
    panel.gameObject().setActive(false);
    EXPECT_FALSE(NativeAdTest::IsPanelShowing);
    EXPECT_TRUE(request->disposed());
    EXPECT_TRUE(panel.reload);
    EXPECT_TRUE(button.interactable);  // Not left blocked by a panel that went away.
    // Well past the moment the request would have answered; a disposed one must not fill the
    // panel.
    world.runFor(2);
    EXPECT_EQ(count("---Images loaded.", from), 0u);
    panel.gameObject().setActive(true);
    EXPECT_EQ(count("enable", from), 1u);
    EXPECT_TRUE(NativeAdTest::IsPanelShowing);
    // A new ready wait and then the 1 s latency: enabling starts the whole sequence again instead
    // of resuming it.
    world.runFor(2.0 + 1.1);
    EXPECT_EQ(count("---Images loaded.", from), 1u);
}

TEST_F(NativePanelTest, AdmobFirstAsksTheBigBannerAndItsFailureStartsTheNativeAd) {
    // List 7 is the order the pause panel follows, so this replaces the fixture's order with
    // Audience Network first.
    QuorvaneAds::setdata_orderstring(7, "admob,fb");
    QuorvaneAds::AdmobBigBanner = true;
    QuorvaneAds::FBPauseFill = true;
    net().setFill(Network::AdMob, "BigPanel", false, "No fill");
    const std::size_t from = mark();
    NativeAdTest& panel = spawn("NativePause");
    // No frame has run since spawn(), so the banner is asked while the panel wakes, without the
    // ready wait.
    EXPECT_EQ(count("Panel Banner", from), 1u);
    EXPECT_EQ(bigBannerUnit(), "BigPanel");
    world.runFor(0.6);
    EXPECT_TRUE(panel.admobFail);
    // The ready wait comes only now, after the banner's failure: 2 s, then 0.5 s for the native ad
    // to load.
    world.runFor(2.0 + 0.6);
    EXPECT_THAT(loadsFrom(from), ElementsAre("Pause_Custom"));
    EXPECT_TRUE(panel.fbAd_isload);
}

TEST_F(NativePanelTest, WithoutNativeStartAPanelRequestsNothing) {
    NativeAdTest::native_Start = false;
    const std::size_t from = mark();
    NativeAdTest& panel = spawn("NativePause");
    world.runFor(3);
    EXPECT_FALSE(NativeAdTest::IsPanelShowing);
    // The panel still registers itself as the current instance, though it neither counts as
    // showing nor loads.
    EXPECT_EQ(NativeAdTest::native_ins.get(), &panel);
    EXPECT_TRUE(loadsFrom(from).empty());
    EXPECT_FALSE(panel.adChoices.get()->activeSelf());
    EXPECT_FLOAT_EQ(panel.getComponent<Image>()->color.a, 0.0f);
}

}  // namespace
}  // namespace fw::adapters_test
