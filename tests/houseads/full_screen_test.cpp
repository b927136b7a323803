/*
 * Tests the full-screen picture ad from download to closing. A saver walks the list of addresses
 * in order, caches each picture under its package name and sets one flag after the first picture
 * and another after the whole walk. The controller, in a scene opened on top, uses these flags to
 * choose a picture, or closes itself when it has none to show. Most of this state is static and
 * outlives a world, so tests that loop over cases make a new world, restore the class state and
 * only then set the house-ad values again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/mediation/ads_main_manager_controller.h"
#include "houseads/fullscreen/fullinster_image_controller.h"
#include "houseads/fullscreen/fullinster_image_saver.h"
#include "houseads/fullscreen/startup_chain_link.h"
#include "houseads/house_ad_files.h"
#include "platform/core/class_state.h"
#include "platform/core/register.h"
#include "platform/core/transform.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/image.h"
#include "tests/houseads/houseads_fixture.h"

namespace fw::test {

// Counts the closing events, to show that closing raises exactly one and a click on the ad none.
struct FullScreenCrossListener : Component {
    int calls = 0;
    void OnCross(const void*, const AdEventArgs&) { ++calls; }
};

FW_REGISTER(FullScreenCrossListener, "HouseAdsTestCrossListener") {}

namespace {

using KzvAdSdk::QuorvaneAds;
using ::testing::ElementsAre;

class FullScreenTest : public HouseAdsTest {
  protected:
    // House ads are switched on for each test. restoreClassState undoes this, so the tests that
    // call it set the flag again.
    FullScreenTest() { QuorvaneAds::isBackFilledEnabled = true; }

    // A picture the server holds under the package's name; its address.
    std::string servePicture(const std::string& package, Rgba8 colour = {40, 120, 40, 255}) {
        // The file name carries the package: com.example.farm.png is later cached and linked as
        // com.example.farm. The 64 by 36 size lets a test recognise the picture on screen.
        return streamingPath(serve(package + ".png", picture(64, 36, colour)->encodePNG()));
    }
    // The saver works over the following frames, so callers run the world before they read its
    // flags or files.
    FuLLInster_ImageSaver& saver() {
        return world().createObject("GifHandler").addComponent<FuLLInster_ImageSaver>();
    }
    std::string cached(const std::string& package) const {
        // The name the saver must give its cache file: the package, then a fixed ending.
        return dataFile(package + "%fullinster.png");
    }
    bool sceneLoaded(const std::string& name) {
        for (Scene* s : world().loadedScenes())
            if (s->name() == name) return true;
        return false;
    }
    // Opens the house-ad scene on top, as the openers do, and runs until it has started.
    FullInster_ImageController* open() {
        // Loading takes several frames, hence the three below. The result can be null, for
        // instance when the ad has already closed itself, so callers that need the controller
        // check it first.
        world().loadSceneAsync("3", LoadMode::Additive);
        frames(3);
        return world().findObjectOfType<FullInster_ImageController>();
    }
};

TEST_F(FullScreenTest, TheSaverCachesEachPictureInTurnAndPublishesItsFlags) {
    // One walk over three addresses. The two bool lists are matched by position: entry 0 of each
    // belongs to the first address.
    struct Case {
        const char* label;
        std::vector<bool> served;     // Per address: the server has it.
        std::vector<bool> preCached;  // Per address: already on the device.
        bool firstAvailable;
        bool iterationDone;
        int framesToDone;  // -1: never; else frames until is_iterationdone (a download each).
    };
    // Three downloads take 4 frames: one to start and one for each picture. The cached case serves
    // nothing, so it can finish only by using the files on the device. The last two cases show
    // that a failure ends the walk, even though a later picture is served.
    const Case cases[] = {
        {"three addresses, none cached", {true, true, true}, {false, false, false}, true, true, 4},
        {"all cached: both flags in the frame it starts",
         {false, false, false},
         {true, true, true},
         true,
         true,
         1},
        {"the second fails", {true, false, true}, {false, false, false}, true, false, -1},
        {"the first fails", {false, true, true}, {false, false, false}, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        makeWorld();
        // Runs before the values below are set, since it would put them back to their defaults.
        fw::restoreClassState();
        QuorvaneAds::isBackFilledEnabled = true;
        QuorvaneAds::arlistfullinster.clear();
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string p = "com.example.game" + std::to_string(i);
            // Every case uses the same three package names, so the cached and served files of the
            // case before must go first.
            std::filesystem::remove(cached(p));
            std::filesystem::remove(streamingPath("served/" + p + ".png"));
            QuorvaneAds::arlistfullinster.push_back(
                c.served[i] ? servePicture(p) : streamingPath(missing(p + ".png")));
            if (c.preCached[i]) {
                // These bytes are no PNG and both flags are still expected, so the saver goes by
                // the file's presence and does not decode it here.
                ASSERT_TRUE(houseads::writeFileAtomically(cached(p), std::string("picture")));
            }
        }
        FuLLInster_ImageSaver& s = saver();
        // The frame in which each flag is first seen set; -1 stays if that never happens.
        int doneAt = -1, firstAt = -1;
        // Thirty frames leave ample room after the expected 4, so a walk that has not finished by
        // then counts as stopped.
        for (int f = 1; f <= 30; ++f) {
            frames(1);
            if (s.is_firstAvailable && firstAt < 0) firstAt = f;
            if (s.is_iterationdone && doneAt < 0) doneAt = f;
        }
        EXPECT_EQ(s.is_firstAvailable, c.firstAvailable);
        EXPECT_EQ(s.is_iterationdone, c.iterationDone);
        // The manager's side learns of the first picture through this hook, which must agree with
        // the saver's own flag.
        EXPECT_EQ(HouseAdSources::fullScreenImage(), c.firstAvailable);
        if (c.framesToDone >= 0) {
            EXPECT_EQ(doneAt, c.framesToDone);
        } else {
            EXPECT_EQ(doneAt, -1);
        }
        if (c.iterationDone && c.framesToDone > 1) {
            EXPECT_LT(firstAt, doneAt);  // Set after the first download, before the third.
        }
        const bool failed = !c.served[0] || !c.served[1] || !c.served[2];
        // Cases cache either all three pictures or none, so the first entry answers for all. With
        // everything cached nothing is downloaded, and the missing server files go unnoticed.
        EXPECT_EQ(logged("Internet not connected-- couldnot find icon"), failed && !c.preCached[0]);
        // The walk caches the bytes as downloaded, up to the first failure.
        bool reached = true;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string p = "com.example.game" + std::to_string(i);
            if (c.preCached[i]) continue;
            // Stays false from the first failure on. With the second address missing, the first
            // file is cached, but neither the second nor the served third is.
            reached = reached && c.served[i];
            if (reached) {
                EXPECT_EQ(houseads::readFileBytes(cached(p)),
                          houseads::readFileBytes(streamingPath("served/" + p + ".png")))
                    << p;
            } else {
                EXPECT_FALSE(houseads::fileExists(cached(p))) << p;
            }
        }
    }
}

TEST_F(FullScreenTest, TheSaverCachesNothingOffAndroidOrWithHouseAdsOff) {
    struct Case {
        const char* label;
        Platform platform;
        bool enabled;
    };
    const Case cases[] = {{"desktop", Platform::Desktop, true},
                          {"house ads off", Platform::Android, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        makeWorld();
        fw::restoreClassState();
        QuorvaneAds::isBackFilledEnabled = c.enabled;
        QuorvaneAds::arlistfullinster = {servePicture("com.example.farm")};
        // Set before the saver is created, so that it already finds this platform when it starts.
        world().device().setPlatform(c.platform);
        FuLLInster_ImageSaver& s = saver();
        // Half a second is far more than one download needs, so a missing file afterwards means
        // that none was tried.
        run(0.5);
        EXPECT_FALSE(s.is_firstAvailable);
        EXPECT_FALSE(s.is_iterationdone);
        EXPECT_FALSE(houseads::fileExists(cached("com.example.farm")));
    }
}

TEST_F(FullScreenTest, APictureIsCachedAndLinkedUnderItsPackageName) {
    QuorvaneAds::arlistfullinster = {servePicture("com.example.farm")};
    saver();
    run(0.5);
    EXPECT_TRUE(houseads::fileExists(dataFile("com.example.farm%fullinster.png")));
    FullInster_ImageController* c = open();
    ASSERT_NE(c, nullptr);
    run(0.2);
    // The package is taken back out of the address, without its folder and ending, and becomes the
    // id in the store link.
    EXPECT_EQ(c->temp_addpackage, "com.example.farm");
    c->on_ClickAdButton();
    EXPECT_THAT(world().device().openedUrls(), ElementsAre("market://details?id=com.example.farm"));
}

TEST_F(FullScreenTest, TheBootSceneOpensItAtEightTenthsAndEveryOtherPlaceAtFullScale) {
    for (bool fromBoot : {true, false}) {
        SCOPED_TRACE(fromBoot ? "from the boot scene" : "elsewhere");
        makeWorld();
        fw::restoreClassState();
        QuorvaneAds::isBackFilledEnabled = true;
        QuorvaneAds::arlistfullinster = {servePicture("com.example.farm")};
        saver();
        run(0.5);
        // Must come before the scene opens, because the controller reads the mark when it starts.
        HouseAdSources::markLoadingScene(fromBoot);
        FullInster_ImageController* c = open();
        ASSERT_NE(c, nullptr);
        const float k = fromBoot ? 0.8f : 1.0f;
        EXPECT_EQ(c->transform().localScale(), (Vec3{k, k, k}));
        // The mark is used up by one opening, so the next ad is shown at full scale again.
        EXPECT_FALSE(FullInster_ImageController::isLoadingScene);
        run(0.2);
        auto* image = c->getComponent<Image>();
        EXPECT_TRUE(image->enabled());
        ASSERT_NE(image->spriteData, nullptr);
        EXPECT_EQ(image->spriteData->pixelsPerUnit(), 128.0f);
        // A width of 64 shows that the served picture is on screen, not a placeholder from the
        // scene.
        EXPECT_EQ(image->spriteData->texture()->width(), 64);
        EXPECT_TRUE(HouseAdSources::homeAdShowing());
    }
}

// Closing first sets time running and then calls the hooks, so each sees scale 1. A click calls
// them while time is still stopped and in another order, with the native panel last. Only closing
// raises crossbtn, and only a click opens the store page.
TEST_F(FullScreenTest, CloseAndClickRunTheirStepsInOrder) {
    struct Case {
        const char* label;
        const char* button;  // Path of the button tapped.
        // The start-up hooks in the order called, each with the time scale it saw.
        std::vector<std::string> steps;
        int crossbtn;
        std::vector<std::string> urls;
    };
    const Case cases[] = {
        {"close",
         "FullScreenAdCanvas/CloseButton",
         {"chain@1", "native@1", "startapp yes@1"},
         1,
         {}},
        {"click",
         "FullScreenAdCanvas/Picture/ClickArea",
         {"chain@0", "startapp yes@0", "native@0"},
         0,
         {"market://details?id=com.example.farm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        makeWorld();
        fw::restoreClassState();
        QuorvaneAds::isBackFilledEnabled = true;
        QuorvaneAds::arlistfullinster = {servePicture("com.example.farm")};
        saver();
        run(0.5);
        std::vector<std::string> steps;
        auto note = [&](const char* what) {
            // Records the scale at the moment of the call, so the list proves both the order of
            // the hooks and when time was restored.
            steps.push_back(std::string(what) + (world().time().timeScale == 1 ? "@1" : "@0"));
        };
        StartupChainLink::continueStartupChain = [&] { note("chain"); };
        StartupChainLink::showWaitingNativePanel = [&] { note("native"); };
        StartupChainLink::markStartAppShown = [&] { note("startapp yes"); };
        auto& listener = world().createObject("Host").addComponent<FullScreenCrossListener>();
        AdsMainManagerController::crossbtn.add(listener, &FullScreenCrossListener::OnCross);
        // Without the stop, every hook would see scale 1 and the two paths could not be told
        // apart.
        world().setTimeScale(0);  // The opener stopped game time.
        ASSERT_NE(open(), nullptr);
        run(0.2);
        EXPECT_TRUE(FullInster_ImageController::HomeadIsShowing);
        GameObject* button = world().find(c.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->getComponent<Button>()->click());
        // Checked before another frame runs: the hooks, the event, the link and the showing flag
        // are all done inside the click itself.
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(listener.calls, c.crossbtn);
        EXPECT_EQ(world().device().openedUrls(), c.urls);
        EXPECT_FALSE(FullInster_ImageController::HomeadIsShowing);
        // Unloading the scene takes frames, so its absence is checked only after this.
        run(0.2);
        EXPECT_FALSE(sceneLoaded("FullScreenAd"));
        EXPECT_EQ(world().time().timeScale, 1);
    }
}

TEST_F(FullScreenTest, WithoutAPictureToShowTheAdClosesItselfAndRestoresTime) {
    // Two ways to end up without a picture. In the first the flag promises one that is neither
    // cached nor downloadable; in the second there is no promise. A null line means that no log
    // text is checked.
    struct Case {
        const char* label;
        bool firstAvailable;
        bool pictureGone;  // The cache file went missing and the download fails.
        const char* line;
    };
    const Case cases[] = {
        {"the download fails", true, true, "this run"},
        {"no first picture", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        makeWorld();
        fw::restoreClassState();
        QuorvaneAds::isBackFilledEnabled = true;
        QuorvaneAds::arlistfullinster = {streamingPath(missing("com.example.farm.png"))};
        FuLLInster_ImageSaver& s = saver();
        // Lets the saver finish its failed walk first, so that it does not overwrite the flag set
        // by hand below.
        run(0.2);
        s.is_firstAvailable = c.firstAvailable;
        auto& listener = world().createObject("Host").addComponent<FullScreenCrossListener>();
        AdsMainManagerController::crossbtn.add(listener, &FullScreenCrossListener::OnCross);
        world().setTimeScale(0);
        // Taken before the ad opens, so that lines the saver logged earlier do not count.
        const std::size_t from = mark();
        // The result is not used, because the ad may already have closed itself.
        open();
        run(0.5);
        if (c.line) {
            EXPECT_TRUE(logged(c.line, from));
        }
        EXPECT_FALSE(sceneLoaded("FullScreenAd"));
        // The ad had to undo the opener's stop by itself; otherwise the game would stand still
        // with nothing left to close.
        EXPECT_EQ(world().time().timeScale, 1);
        // An ad that closes itself still raises the closing event once, so those waiting for it
        // can go on.
        EXPECT_EQ(listener.calls, 1);
        EXPECT_FALSE(FullInster_ImageController::HomeadIsShowing);
    }
}

// The missing second picture ends the walk, so only the first is known to be cached. Five openings
// in a row give a choice that moved on through the list a chance to show.
TEST_F(FullScreenTest, AnUnfinishedWalkAlwaysShowsTheFirstPicture) {
    QuorvaneAds::arlistfullinster = {servePicture("com.example.first"),
                                     streamingPath(missing("com.example.second.png")),
                                     servePicture("com.example.third")};
    FuLLInster_ImageSaver& s = saver();
    run(0.5);
    ASSERT_TRUE(s.is_firstAvailable);
    ASSERT_FALSE(s.is_iterationdone);
    for (int i = 0; i < 5; ++i) {
        FullInster_ImageController* c = open();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->temp_addpackage, "com.example.first");
        c->on_CloseButton();
        // Lets the closed scene unload, so that the next opening finds its own controller and not
        // the old one.
        run(0.2);
    }
}

}  // namespace
}  // namespace fw::test
