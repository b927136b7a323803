/*
 * Steps the switching house-ad icon through a simulated world and checks which picture it shows,
 * when it slides and what a click opens. Tests put addresses into the class-wide
 * QuorvaneAds::arlist, then icon() builds a scene and returns its script, whose fields are read
 * while frames run. The list has to be filled before icon(), because the scene is loaded and
 * stepped inside it and an empty list hides the icon. Table tests build a new world and restore
 * class-wide state per case, so they set the flag and the list again each time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "houseads/house_ad_files.h"
#include "houseads/icons/mini_add_icon_script.h"
#include "platform/core/class_state.h"
#include "platform/core/transform.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/rect_mask.h"
#include "platform/core/ui/rect_transform.h"
#include "tests/houseads/houseads_fixture.h"

namespace fw::test {
namespace {

using KzvAdSdk::QuorvaneAds;
using ::testing::ElementsAre;

class IconCarouselTest : public HouseAdsTest {
  protected:
    IconCarouselTest() { QuorvaneAds::isBackFilledEnabled = true; }

    // Icons on the server for these packages; the list of their addresses.
    std::vector<std::string> serveIcons(const std::vector<std::string>& packages) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < packages.size(); ++i)
            out.push_back(streamingPath(serve(
                packages[i] + ".png",
                picture(32, 32, {static_cast<std::uint8_t>(60 * i), 200, 90, 255})->encodePNG())));
        return out;
    }
    // The switching icon as the main menu includes it, in a slot of 150 x 150 units beside the
    // menu's click sound: a scene of its own, on a content folder holding the game's icon file.
    MiniADdIcon_script& icon() {
        namespace fs = std::filesystem;
        const fs::path content = folder() / "content";
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "templates");
        // Overwriting matters because table tests call icon() once per case; copy_file would fail
        // on a copy left in the same folder by the case before.
        fs::copy_file(fs::path(FW_CONTENT_DIR) / "templates" / "MiniAdIcon.json",
                      content / "templates" / "MiniAdIcon.json",
                      fs::copy_options::overwrite_existing);
        // Both streams are temporaries, closed at the end of their statement, so the files are
        // complete before the world reads them.
        std::ofstream(content / "build.json")
            << R"({"scenes": [{"index": 0, "name": "Icon", "file": "scenes/icon.json"}]})";
        std::ofstream(content / "scenes" / "icon.json") << R"({"objects": [
            {"name": "ButtonSound", "components": [
              {"type": "AudioSource", "fields": {"clip": "Button"}}]},
            {"name": "HouseAdIconSlot", "components": [
              {"type": "RectTransform", "fields": {"sizeDelta": [150, 150]}}],
             "children": [{"include": "templates/MiniAdIcon.json"}]}]})";
        makeWorld(content.string());
        world().loadScene("Icon");
        world().frame();
        GameObject* o = world().find("HouseAdIconSlot/MiniAdIcon/Icon");
        EXPECT_NE(o, nullptr);
        return *o->getComponent<MiniADdIcon_script>();
    }
    // Real seconds until the icon starts a slide, up to `limit`; -1 when none starts.
    double secondsUntilSlide(MiniADdIcon_script& i, double limit) {
        // Steps single frames and looks at checktransition after each, so the answer is exact to
        // about one frame. A limit of 5 allows 301 frames. Unscaled time is used, so a changed
        // time scale does not distort the result.
        const double start = world().time().unscaledTime;
        for (int f = 0; f < static_cast<int>(limit * 60) + 1; ++f) {
            frames(1);
            if (i.checktransition) return world().time().unscaledTime - start;
        }
        return -1;
    }
};

TEST_F(IconCarouselTest, TheFirstIconShowsAtOnceAndTheNextSlidesInAtFourSeconds) {
    QuorvaneAds::arlist = serveIcons({"com.a.one", "com.a.two"});
    MiniADdIcon_script& i = icon();
    run(0.2);
    EXPECT_TRUE(i.checkurl);
    auto* image = i.getComponent<Image>();
    EXPECT_TRUE(image->enabled());
    ASSERT_NE(image->spriteData, nullptr);
    EXPECT_EQ(image->spriteData->pixelsPerUnit(), 128.0f);
    EXPECT_TRUE(houseads::fileExists(dataFile(i.tempaddpackage + ".png")));
    EXPECT_EQ(i.miniicon_url, "market://details?id=" + i.tempaddpackage);
    const std::string first = i.tempaddpackage;
    // The 0.2 s already run are taken off the 4 s wait; the tolerance of 0.05 s is three frames.
    EXPECT_NEAR(secondsUntilSlide(i, 5), 3.8, 0.05);  // 4 s after the first GUI pass.
    EXPECT_TRUE(i.isNicon);
    const std::string incoming = i.switchtempaddpackage;
    EXPECT_NE(incoming, first);  // Two addresses: the next one differs.
    const auto incomingSprite = i.child->getComponent<Image>()->spriteData;
    ASSERT_NE(incomingSprite, nullptr);
    // The slide: 150 units at 200 a second, then back at the start with the next icon.
    run(0.375);
    // Half of the 0.75 s slide: 0.375 s at 200 units a second is 75 units to the left. One frame
    // moves about 3.3 units, hence the tolerance of 5.
    EXPECT_NEAR(i.getComponent<RectTransform>()->anchoredPosition.x, -75, 5);
    // Brings the total to 0.875 s, past the end of the slide, so the icon has taken over the
    // child's package and sprite and is back at x = 0.
    run(0.5);
    EXPECT_FALSE(i.checktransition);
    EXPECT_EQ(i.getComponent<RectTransform>()->anchoredPosition.x, 0);
    EXPECT_EQ(i.tempaddpackage, incoming);
    EXPECT_EQ(image->spriteData, incomingSprite);
    i.getComponent<Button>()->click();
    EXPECT_THAT(world().device().openedUrls(),
                ElementsAre("market://details?id=" + i.tempaddpackage));
}

// Mid-slide both pictures show only inside the slot: the outgoing one cut at its left edge, the
// incoming one at its right.
TEST_F(IconCarouselTest, ASlideShowsBothPicturesOnlyInsideTheSlot) {
    QuorvaneAds::arlist = serveIcons({"com.a.one", "com.a.two"});
    MiniADdIcon_script& i = icon();
    run(0.2);
    ASSERT_GT(secondsUntilSlide(i, 5), 0);
    run(0.375);
    const Rect slot = world().find("HouseAdIconSlot")->getComponent<RectTransform>()->rect();
    GameObject* next = i.child.get();
    ASSERT_NE(next, nullptr);
    for (GameObject* o : {&i.gameObject(), next}) {
        SCOPED_TRACE(o->name());
        const Rect whole = o->getComponent<RectTransform>()->rect();
        const Rect shown = intersect(whole, visibleArea(*o));
        // At half-way about 75 of the 150 units are visible, so the width must lie between 50 and
        // 100; this rules out both an uncut picture and a hidden one.
        EXPECT_LT(shown.width, whole.width - 50);  // Half-way: partly cut off.
        EXPECT_GE(shown.x, slot.x - 0.5f);
        EXPECT_LE(shown.x + shown.width, slot.x + slot.width + 0.5f);
        EXPECT_GT(shown.width, 50);
    }
}

TEST_F(IconCarouselTest, TheWaitAfterASlideIsTwoSecondsPerListedAddressHoldingThePackage) {
    struct Case {
        const char* label;
        std::vector<std::string> packages;
        std::string shown;  // Package the slide brought in.
        double wait;
    };
    // The wait is 2 s times the number of listed addresses that contain the package text anywhere.
    // "com.a.b" is found in both "com.a.b.png" and "com.a.bc.png", giving 4 s, while "com.a.bc" is
    // found only in its own, giving 2 s.
    const Case cases[] = {
        {"one address", {"com.a.b"}, "com.a.b", 2},
        {"an address listed twice", {"com.a.b", "com.a.b"}, "com.a.b", 4},
        {"a package inside another's address", {"com.a.b", "com.a.bc"}, "com.a.b", 4},
        {"the longer package", {"com.a.b", "com.a.bc"}, "com.a.bc", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        makeWorld();
        // Restoring resets what the fixture's constructor and the previous case set, so the flag
        // and the list must be assigned after it.
        fw::restoreClassState();
        QuorvaneAds::isBackFilledEnabled = true;
        QuorvaneAds::arlist = serveIcons(c.packages);
        MiniADdIcon_script& i = icon();
        run(0.2);
        // Puts the script by hand into the state a finished slide leaves. Its routines are stopped
        // first, or the 4 s wait begun in icon() could start a slide of its own and spoil the
        // timing.
        i.stopAllRoutines();
        i.checktransition = false;
        i.isNicon = false;
        i.switchtempaddpackage = c.shown;
        i.rearrangethings();  // As after a slide.
        EXPECT_EQ(i.tempaddpackage, c.shown);
        EXPECT_NEAR(secondsUntilSlide(i, 6), c.wait, 0.05);
    }
}

TEST_F(IconCarouselTest, WithOneAddressTheSearchGivesUpAfterThirteenPicksAndSlidesTheSameIcon) {
    QuorvaneAds::arlist = serveIcons({"com.a.only"});
    MiniADdIcon_script& i = icon();
    run(0.2);
    EXPECT_EQ(i.tempaddpackage, "com.a.only");
    int slides = 0;
    // 720 frames are 12 s; with the 0.2 s before them the count ends just short of the fourth
    // slide at 12.25 s.
    for (int f = 0; f < 60 * 12; ++f) {
        const bool before = i.checktransition;
        frames(1);
        slides += !before && i.checktransition;
        EXPECT_EQ(i.recursivecalls, 0);  // Back to 0 after every search.
    }
    EXPECT_EQ(i.switchtempaddpackage, "com.a.only");
    // Slides at 4 s, then 2 s after each 0.75 s slide: 4, 6.75, 9.5, 12.25 s from the start.
    EXPECT_EQ(slides, 3);
}

TEST_F(IconCarouselTest, TheCloseButtonHidesTheIconForElevenSecondsOfGameTime) {
    QuorvaneAds::arlist = serveIcons({"com.a.one", "com.a.two"});
    MiniADdIcon_script& i = icon();
    run(0.5);
    GameObject& o = i.gameObject();
    o.find("CloseButton")->getComponent<Button>()->click();
    EXPECT_FALSE(o.activeSelf());
    world().setTimeScale(0);  // Paused: the 11 s do not run.
    run(15);
    EXPECT_FALSE(o.activeSelf());
    world().setTimeScale(1);
    // 10.9 s and then 0.2 s more bracket the 11 s: still hidden before, back after.
    run(10.9);
    EXPECT_FALSE(o.activeSelf());
    run(0.2);
    EXPECT_TRUE(o.activeSelf());
    run(0.2);
    EXPECT_TRUE(i.checkurl);  // Showing the next icon or a fresh one.
    EXPECT_TRUE(i.getComponent<Image>()->enabled());
}

TEST_F(IconCarouselTest, AnIconWithoutChildrenNeverSwitchesAndOneWithoutAPictureOnlyCaches) {
    QuorvaneAds::arlist = serveIcons({"com.a.one", "com.a.two"});
    {
        GameObject& o = world().createObject("PlainIcon");
        o.addComponent<RectTransform>();
        o.addComponent<Image>();
        auto& plain = o.addComponent<MiniADdIcon_script>();
        // Set by hand to show that the script clears it when there are no child objects. The 8 s
        // limit is twice the usual first wait.
        plain.switchadicon = true;
        EXPECT_EQ(secondsUntilSlide(plain, 8), -1);
        EXPECT_FALSE(plain.switchadicon);
        EXPECT_TRUE(plain.getComponent<Image>()->enabled());
    }
    // There is no Image here, so nothing can be drawn; the picture is still stored in the data
    // folder. The click handler is called directly, as there is no Button either.
    GameObject& o = world().createObject("Invisible");
    auto& hidden = o.addComponent<MiniADdIcon_script>();
    const std::size_t from = mark();
    run(0.3);
    EXPECT_FALSE(hidden.checkshowadd);
    EXPECT_TRUE(logged("this run2", from));
    EXPECT_TRUE(houseads::fileExists(dataFile(hidden.tempaddpackage + ".png")));
    hidden.OnMiniaddicon();
    EXPECT_EQ(world().device().openedUrls().back(), "market://details?id=" + hidden.tempaddpackage);
}

TEST_F(IconCarouselTest, HouseAdsOffOrNoAddressesHideTheIconAndAFailedFirstIconHidesIt) {
    struct Case {
        const char* label;
        bool enabled;
        bool served;
        bool listed;
        bool active;
    };
    // Each row after the first takes away one condition. The unserved row still lists an address,
    // but one whose picture is missing, so the hiding comes from the failed load and not from an
    // empty list.
    const Case cases[] = {
        {"icons on", true, true, true, true},
        {"house ads off", false, true, true, false},
        {"empty list", true, true, false, false},
        {"the first icon fails to load", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        makeWorld();
        fw::restoreClassState();
        QuorvaneAds::isBackFilledEnabled = c.enabled;
        QuorvaneAds::arlist.clear();
        if (c.listed)
            QuorvaneAds::arlist = c.served
                                      ? serveIcons({"com.a.one"})
                                      : std::vector<std::string>{streamingPath(missing("x.png"))};
        MiniADdIcon_script& i = icon();
        run(0.3);
        EXPECT_EQ(i.gameObject().activeSelf(), c.active);
    }
}

TEST(IconProductNameTest, TheTextAfterTheLastSlashUpToItsLastDot) {
    struct Case {
        const char* address;
        const char* package;
    };
    // The cut needs a "/" and a "." somewhere in the address. In the second row the dot stands in
    // the host, before the last slash, so the name stays whole: "game". The fourth has no dot at
    // all and comes back unchanged.
    const Case cases[] = {
        {"http://h/promo/com.a.b.png", "com.a.b"},
        {"http://h.example/icons/game", "game"},
        {"com.a.b.png", "com.a.b.png"},            // No "/": unchanged.
        {"http://host/icon", "http://host/icon"},  // No ".": unchanged.
    };
    for (const Case& c : cases)
        EXPECT_EQ(MiniADdIcon_script::GetProductName(c.address), c.package) << c.address;
}

}  // namespace
}  // namespace fw::test
