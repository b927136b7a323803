/*
 * Runs the consent, terms and privacy components inside a World built over a temporary folder, and
 * checks the stored answers, scene changes, panels and pictures that result. The fixture writes
 * the files and starts a world; a test then adds components to an inactive object, fills in their
 * fields, activates it and steps frames, since starting and loading happen as frames pass.
 * Preferences persist from one world to the next over the same folder. Class-wide state outlives a
 * world too, and has to be restored separately where a fresh process is meant.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/adnet/sandbox.h"
#include "platform/analytics/analytics.h"
#include "platform/core/class_state.h"
#include "platform/core/scene.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/image/texture.h"
#include "platform/prefs/preferences.h"
#include "startup/cipher/string_cipher.h"
#include "startup/config/agame_utils.h"
#include "startup/consent/ads_consent_first_controller.h"
#include "startup/consent/initialize_panels.h"
#include "startup/consent/privacy_policy_ui_text.h"
#include "startup/consent/splash_manage.h"

namespace fw {
namespace {

// Used both in the streaming file names and as the stored GameId preference; the two must match
// for the files to be found.
constexpr const char* kGameId = "fwtest_";

// A world over a content folder whose build list starts with an empty first scene, then
// "Next" (standing for the boot) and "MainMenu", and a streaming folder with the shipped
// pictures and the encrypted privacy text, prefixed with the game id.
class ConsentTest : public ::testing::Test {
  protected:
    ConsentTest() {
        // Static members such as firstcount and the decrypted privacy text survive from test to
        // test within one process, so they are restored before anything is built.
        fw::restoreClassState();
        // A run that stopped early can leave its folder behind, and old preferences in it would
        // change what the test sees.
        std::filesystem::remove_all(dir_);
        for (const char* d : {"content/scenes", "streaming", "data"})
            std::filesystem::create_directories(dir_ / d);
        // All three entries share one empty scene file, so the tests tell the scenes apart by name
        // alone.
        write("content/build.json",
              R"({"scenes": [{"index": 0, "name": "First", "file": "scenes/empty.json"},)"
              R"( {"index": 1, "name": "Next", "file": "scenes/empty.json"},)"
              R"( {"index": 2, "name": "MainMenu", "file": "scenes/empty.json"}]})");
        write("content/scenes/empty.json", R"({"objects": []})");
        // The bytes are PNG although the file names end in .jpg, so loading depends on the content
        // being recognised and not on the extension.
        Texture picture(4, 4);
        std::vector<uint8_t> png = picture.encodePNG();
        for (const char* name :
             {"ConsentS1.jpg", "ConsentS2.jpg", "PrivacyPanel.jpg", "WithDrawpanel.jpg"}) {
            std::ofstream out(dir_ / "streaming" / (std::string(kGameId) + name), std::ios::binary);
            out.write(reinterpret_cast<const char*>(png.data()),
                      static_cast<std::streamsize>(png.size()));
        }
        write(
            "streaming/" + std::string(kGameId) + "UserContent.txt",
            StringCipher::Encrypt("Privacy: we keep your coins.", AGameUtils::Cipher_Passwords()));
        makeWorld();
    }
    ~ConsentTest() override {
        // The world goes first, so that nothing in it still uses the class state or the folder
        // when they are cleared.
        world_.reset();
        fw::restoreClassState();
        std::filesystem::remove_all(dir_);
    }

    // A new process of the same player, in the first scene.
    void makeWorld(const std::string& scene = "First") {
        // The old world is destroyed before a new one opens the same folders. Class-wide state is
        // left as it is; a caller that wants it fresh restores it first.
        world_.reset();
        WorldConfig config;
        config.contentDir = (dir_ / "content").string();
        config.streamingDir = (dir_ / "streaming").string();
        config.dataDir = (dir_ / "data").string();
        world_ = std::make_unique<World>(std::move(config));
        // Set before the scene loads, so that components find the prefix from their first frame
        // on.
        world_->prefs().setString("GameId", kGameId);
        world_->loadScene(scene);
        world_->frame();
    }

    // Replaces an existing file; the parent folder must exist already.
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(dir_ / relative) << text;
    }

    // The object belongs to the world, so the reference is dead after makeWorld. Passing false for
    // active lets a test add components and set their fields before they can start.
    GameObject& object(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& o = world_->createObject(name, parent);
        o.setActive(active);
        return o;
    }

    // Plain pointers into the current world, which owns the objects. They mustn't be used once
    // that world or its scene is gone.
    struct Screen {
        AdsConsentFirstController* controller;
        GameObject* untick;
        GameObject* tick;
    };
    Screen consentScreen() {
        // The root stays inactive until both panels are assigned, because activating it lets the
        // controller start.
        GameObject& root = object("Consent", nullptr, false);
        Screen s;
        s.controller = &root.addComponent<AdsConsentFirstController>();
        s.untick = &object("Untick", &root, false);
        // Disabled at first, so the test can tell that the controller switched the image on.
        s.untick->addComponent<Image>().setEnabled(false);
        s.tick = &object("Tick", &root, false);
        s.tick->addComponent<Image>();
        s.controller->consentad_untickpanel = s.untick;
        s.controller->consenttad_tickpanel = s.tick;
        root.setActive(true);
        return s;
    }

    // Matches whole lines only; a test that knows just the beginning of a line has to search the
    // log itself.
    bool logged(const std::string& line) const {
        for (const auto& l : world_->log().lines())
            if (l.text == line) return true;
        return false;
    }
    std::string scene() const { return world_->activeScene()->name(); }

    // The folder carries the running test's name, so tests in separate processes don't share
    // files. As a member initializer it is ready before the constructor body writes to it.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() /
        ("fw_consent_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::unique_ptr<World> world_;
};

TEST_F(ConsentTest, FirstLaunchShowsTheUntickedScreenOnceItsPictureIsIn) {
    Screen s = consentScreen();
    world_->frame();  // Start: both pictures requested.
    EXPECT_FALSE(s.untick->activeSelf());
    // The first frame only requests the pictures, so the panel is still hidden above; these frames
    // let both loads finish.
    world_->runFrames(3);
    EXPECT_TRUE(s.untick->activeSelf());
    EXPECT_TRUE(s.untick->getComponent<Image>()->enabled());
    ASSERT_NE(s.untick->getComponent<Image>()->spriteData, nullptr);
    EXPECT_FLOAT_EQ(s.untick->getComponent<Image>()->spriteData->pixelsPerUnit(), 128.0f);
    EXPECT_NE(s.tick->getComponent<Image>()->spriteData, nullptr);
    EXPECT_FALSE(s.tick->activeSelf());

    // Each button shows one panel and hides the other, so just one of the two is visible after
    // each click.
    s.controller->On_tickbutton();
    EXPECT_TRUE(s.tick->activeSelf());
    EXPECT_FALSE(s.untick->activeSelf());
    s.controller->On_Untickbutton();
    EXPECT_FALSE(s.tick->activeSelf());
    EXPECT_TRUE(s.untick->activeSelf());

    s.controller->On_tickbutton();
    s.controller->On_consentokbutton();
    EXPECT_EQ(world_->prefs().getInt("ConsentAd"), 1);
    // The answer is stored during the click, but the scene change needs one more frame.
    world_->frame();
    EXPECT_EQ(scene(), "Next");
}

TEST_F(ConsentTest, SecondLaunchMovesOnAtOnceAndAWithdrawalBringsTheScreenBack) {
    struct Case {
        const char* name;
        int consent;
        bool movesOn;
    };
    for (const Case& c : std::vector<Case>{{"given", 1, true}, {"withdrawn", 0, false}}) {
        // firstcount is class-wide, so without this the second round would begin as if a copy of
        // the screen had already started.
        fw::restoreClassState();
        makeWorld();
        // Written before the screen is built, so the controller finds the answer when it starts.
        world_->prefs().setInt("ConsentAd", c.consent);
        Screen s = consentScreen();
        world_->runFrames(4);
        // A stored 1 leads to Next within the four frames, while a stored 0 stays in First. The
        // panel is looked at only in the second case, since leaving the scene may destroy it.
        EXPECT_EQ(scene(), c.movesOn ? "Next" : "First") << c.name;
        if (!c.movesOn) {
            EXPECT_TRUE(s.untick->activeSelf()) << c.name;
        }
    }
}

TEST_F(ConsentTest, TheMenusCopyStaysOnScreenAfterTheFirstStart) {
    world_->prefs().setInt("ConsentAd", 1);
    // This survives the makeWorld call below, which doesn't restore class-wide state.
    AdsConsentFirstController::firstcount = 1;  // The first scene's copy started already.
    makeWorld("MainMenu");
    Screen s = consentScreen();
    world_->runFrames(4);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(s.untick->activeSelf());  // Consent given: the picture loads, the panel stays.

    s.controller->On_withdraw();
    EXPECT_EQ(world_->prefs().getInt("ConsentAd"), 0);
    s.controller->On_consentokMainbutton();
    EXPECT_EQ(world_->prefs().getInt("ConsentAd"), 1);
    std::vector<std::string> flurry;
    // Other services may record events as well; only the flurry ones are compared, in the order of
    // the clicks.
    for (const auto& e : world_->analytics().events())
        if (e.service == "flurry") flurry.push_back(e.name);
    EXPECT_EQ(flurry,
              (std::vector<std::string>{"Main Menu Consent UnCheck", "Main Menu Consent Check"}));
}

TEST_F(ConsentTest, TheKitsAreToldTheConsentStateAsItChanges) {
    Screen s = consentScreen();
    world_->frame();
    auto& kits = analytics::kits(*world_);
    auto& ads = adnet::sandbox(*world_);
    // Nothing has been stored yet, so the controller's start leaves the kits denied. Each button
    // then has to change both the analytics kits and the ad sandbox at once, without a new scene
    // or a restart.
    EXPECT_EQ(kits.consent(), analytics::Consent::Denied);
    EXPECT_FALSE(kits.collectsIdentifiers());
    EXPECT_FALSE(ads.personalizedAds());
    s.controller->On_consentokMainbutton();
    EXPECT_EQ(kits.consent(), analytics::Consent::Granted);
    EXPECT_TRUE(kits.collectsIdentifiers());
    EXPECT_TRUE(ads.personalizedAds());
    s.controller->On_withdraw();
    EXPECT_FALSE(kits.collectsIdentifiers());
    EXPECT_FALSE(ads.personalizedAds());
}

TEST_F(ConsentTest, AMissingPictureLeavesThePanelAsTheSceneGaveIt) {
    // Removed after the fixture wrote it and before the screen asks for it, so this one load
    // fails.
    std::filesystem::remove(dir_ / "streaming" / (std::string(kGameId) + "ConsentS1.jpg"));
    Screen s = consentScreen();
    world_->runFrames(4);
    EXPECT_FALSE(s.untick->activeSelf());
    EXPECT_EQ(s.untick->getComponent<Image>()->spriteData, nullptr);
    bool found = false;
    // Searching backwards from position 0 can match only at the start of the line, so the rest of
    // the message doesn't matter.
    for (const auto& l : world_->log().lines()) found |= l.text.rfind("filenotfound", 0) == 0;
    EXPECT_TRUE(found);
}

TEST_F(ConsentTest, TermsAnswersAreStoredAndTheMenuFollowsHalfASecondLater) {
    struct Case {
        bool yes;
        int stored;
    };
    for (const Case& c : std::vector<Case>{{true, 1}, {false, 0}}) {
        makeWorld();
        // The first round stores TermsShown as 1 and preferences outlive the world, so without
        // this the second round wouldn't show the panel.
        world_->prefs().deleteKey("TermsShown");
        GameObject& root = object("Terms", nullptr, false);
        auto& terms = root.addComponent<SplashManage>();
        GameObject& panel = object("TermsPanel", &root, false);
        terms.TermsPanel = &panel;
        terms.MainMenuName = "MainMenu";
        root.setActive(true);
        world_->frame();
        ASSERT_TRUE(panel.activeSelf());
        c.yes ? terms.OnClickYes() : terms.OnClickNo();
        // The fallback of -1 tells a stored refusal, which is 0, from a key that was never
        // written.
        EXPECT_EQ(world_->prefs().getInt("userConsent", -1), c.stored);
        EXPECT_EQ(world_->prefs().getInt("TermsShown"), 1);
        EXPECT_EQ(terms.userConsent, c.yes);
        EXPECT_FALSE(panel.activeSelf());
        // At 0.45 seconds the half-second wait is still running; the further 0.1 brings the total
        // to 0.55 and past it.
        world_->runFor(0.45);
        EXPECT_EQ(scene(), "First") << c.yes;
        world_->runFor(0.1);
        EXPECT_EQ(scene(), "MainMenu") << c.yes;
    }
}

TEST_F(ConsentTest, AnsweredTermsMoveOnAfterTwoSecondsAndElsewhereOnlyOfferPrivacy) {
    world_->prefs().setInt("TermsShown", 1);
    world_->prefs().setInt("userConsent", 1);
    GameObject& root = object("Terms", nullptr, false);
    auto& terms = root.addComponent<SplashManage>();
    GameObject& panel = object("TermsPanel", &root, false);
    terms.TermsPanel = &panel;
    terms.MainMenuName = "MainMenu";
    root.setActive(true);
    // The wait is checked from both sides: 1.9 seconds is short of two, and another 0.2 makes 2.1.
    // The panel stays hidden throughout and the earlier answer is read back into userConsent.
    world_->runFor(1.9);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(terms.userConsent);
    EXPECT_EQ(scene(), "First");
    world_->runFor(0.2);
    EXPECT_EQ(scene(), "MainMenu");

    // The world is now in MainMenu, where the same component hides its background and shows the
    // privacy button. TermsPanel and MainMenuName are left unset, as this path doesn't need them.
    GameObject& again = object("Terms", nullptr, false);
    auto& menuTerms = again.addComponent<SplashManage>();
    GameObject& background = object("Background", &again);
    GameObject& privacy = object("PrivacyButton", &again, false);
    menuTerms.Background = &background;
    menuTerms.PrivacyButton = &privacy;
    again.setActive(true);
    world_->frame();
    EXPECT_FALSE(background.activeSelf());
    EXPECT_TRUE(privacy.activeSelf());
}

TEST_F(ConsentTest, PrivacyTextIsDecryptedOncePerProcessAndShownInLaterViews) {
    world_->device().setPlatform(Platform::Desktop);
    GameObject& first = object("Privacy", nullptr, false);
    Text& line = object("Line", &first).addComponent<Text>();
    first.addComponent<Privacy_PolicyUIText>().privacyUI = {&line};
    first.setActive(true);
    world_->runFrames(3);
    EXPECT_EQ(Privacy_PolicyUIText::result, "Privacy: we keep your coins.");
    EXPECT_EQ(line.text, "Privacy: we keep your coins.");

    world_->loadScene("MainMenu");
    world_->frame();
    // With the file gone, the second view can get its text only from the static result that the
    // first view filled.
    std::filesystem::remove(dir_ / "streaming" / (std::string(kGameId) + "UserContent.txt"));
    GameObject& later = object("Privacy");
    Text& again = object("Line", &later).addComponent<Text>();
    // Switched off before the component is added, so that privacyUI is filled in by the time it
    // starts.
    later.setActive(false);
    later.addComponent<Privacy_PolicyUIText>().privacyUI = {&again};
    later.setActive(true);
    world_->runFrames(2);
    EXPECT_EQ(again.text, "Privacy: we keep your coins.");
}

TEST_F(ConsentTest, TheFirstSceneSkipsThePrivacyTextOnceConsentIsGiven) {
    world_->prefs().setInt("ConsentAd", 1);
    GameObject& view = object("Privacy", nullptr, false);
    Text& line = object("Line", &view).addComponent<Text>();
    line.text = "scene text";
    view.addComponent<Privacy_PolicyUIText>().privacyUI = {&line};
    view.setActive(true);
    world_->runFrames(3);
    // The encrypted file is in place here, so it is the stored consent that keeps the text from
    // being loaded, and the scene's own text stays.
    EXPECT_FALSE(Privacy_PolicyUIText::check);
    EXPECT_EQ(line.text, "scene text");
}

TEST_F(ConsentTest, PanelsLoadThePrivacyThenTheWithdrawPicture) {
    GameObject& root = object("Panels", nullptr, false);
    auto& panels = root.addComponent<InitializePanels>();
    GameObject& privacy = object("PrivacyPanel", &root, false);
    privacy.addComponent<Image>();
    GameObject& withdraw = object("WithdrawPanel", &root, false);
    withdraw.addComponent<Image>();
    panels.PrivacyPanel = &privacy;
    panels.WithdrawPanel = &withdraw;
    root.setActive(true);
    // The pictures load one after the other, so this needs more frames than a single load.
    world_->runFrames(5);
    EXPECT_TRUE(privacy.activeSelf());
    // The withdraw panel gets its picture but stays hidden, while the privacy panel is shown.
    EXPECT_FALSE(withdraw.activeSelf());
    EXPECT_NE(withdraw.getComponent<Image>()->spriteData, nullptr);
    // The component logs both full paths, and the first must contain the game id in front of the
    // file name.
    EXPECT_TRUE(logged(panels.imagePath1));
    EXPECT_TRUE(logged(panels.imagePath2));
    EXPECT_NE(panels.imagePath1.find(std::string(kGameId) + "PrivacyPanel.jpg"), std::string::npos);
}

}  // namespace
}  // namespace fw
