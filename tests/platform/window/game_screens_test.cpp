// Pictures of the game's own scenes, drawn offscreen as --screenshot draws them: the boot
// screen, the main menu with a banner, and a level in progress with its field and HUD.

#include <gtest/gtest.h>

#include <utility>

#include "gameplay/outcome/level_changer.h"
#include "platform/adnet/admob.h"
#include "platform/adnet/sandbox.h"
#include "platform/core/render/renderer.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/window/ad_view.h"
#include "platform/window/offscreen.h"
#include "platform/window/view_projection.h"
#include "platform/window/world_view.h"
#include "tests/platform/window/window_fixture.h"

namespace fw {
namespace {

using test::colorDistance;
using test::hueDistance;

class GameScreensTest : public ::testing::Test {
  protected:
    GameScreensTest() { world.device().setReachability(Reachability::NotReachable); }

    void load(const char* scene) {
        world.loadScene(scene);
        world.runFrames(2);
        ASSERT_EQ(world.activeScene()->name(), scene) << "the scene must load";
    }
    Texture draw() {
        window::OffscreenTarget target(1280, 720);
        EXPECT_TRUE(target.valid());
        target.draw(world);
        return target.pixels();
    }
    // Pixels inside `r` (screen pixels, bottom-left origin) farther than `apart` from `base`.
    static int inkIn(const Texture& shot, const Rect& r, Color base, float apart) {
        int ink = 0;
        for (int y = int(720 - r.y - r.height); y < int(720 - r.y); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
                if (colorDistance(shot.getPixel(x, y), base) > apart) ++ink;
        return ink;
    }

    World world;
};

// The boot screen before its pictures arrive: the background fills the screen, the loading
// words stand over a bar whose fill runs from its left end, and nothing else is drawn.
TEST_F(GameScreensTest, TheBootScreenShowsTheLoadingWordsOverAFillingBar) {
    load("Boot");
    world.runFor(1.0);
    Texture shot = draw();
    const Color background{0.11f, 0.23f, 0.16f, 1};
    for (auto [x, y] : {std::pair{20, 20}, {1260, 20}, {640, 300}})
        EXPECT_LT(colorDistance(shot.getPixel(x, y), background), 0.02f) << x << ", " << y;
    GameObject* bar = world.find("Canvas/LoadingBar");
    GameObject* words = world.find("Canvas/LoadingText");
    ASSERT_TRUE(bar && words);
    float fill = bar->getComponent<Image>()->fill();
    EXPECT_GT(fill, 0.02f) << "the bar has begun to fill";
    EXPECT_LT(fill, 0.2f) << "at its start-up speed it fills over the 25 s deadline";
    Rect r = bar->getComponent<RectTransform>()->rect();
    int y = int(720 - r.center().y);
    const Color green{0.55f, 0.8f, 0.3f, 1};
    EXPECT_LT(colorDistance(shot.getPixel(int(r.x) + 2, y), green), 0.05f) << "filled part";
    Color track = shot.getPixel(int(r.x + r.width) - 4, y);
    EXPECT_GT(colorDistance(track, green), 0.3f) << "the unfilled track";
    EXPECT_GT(colorDistance(track, background), 0.05f) << "the track stands out";
    const Color white{1, 1, 1, 1};
    int letters = 0;
    Rect w = words->getComponent<RectTransform>()->rect();
    for (int py = int(720 - w.y - w.height); py < int(720 - w.y); ++py)
        for (int px = int(w.x); px < int(w.x + w.width); ++px)
            if (colorDistance(shot.getPixel(px, py), white) < 0.1f) ++letters;
    EXPECT_GT(letters, 200) << "the loading words are drawn in white";
}

// The main menu with a bottom banner as the ad subsystem puts it up (a smart AdMob banner at
// the bottom): the banner sits on the bottom edge over the menu, the menu's buttons above it.
TEST_F(GameScreensTest, TheMainMenuShowsItsButtonsAndABannerAtTheBottomEdge) {
    load("MainMenu");
    auto banner = admob::BannerView::create("menu-banner", admob::AdSize::SmartBanner,
                                            admob::AdPosition::Bottom);
    banner->loadAd(admob::AdRequest());
    world.runFor(1.0);
    adnet::Sandbox* sandbox = adnet::existingSandbox(world);
    ASSERT_TRUE(sandbox);
    auto banners = sandbox->bannersOnScreen();
    ASSERT_EQ(banners.size(), 1u);
    Rect where = window::bannerRect(banners.front(), 1280, 720);
    EXPECT_EQ(where.y + where.height, 720) << "on the bottom edge";
    Texture shot = draw();
    Color sky = shot.getPixel(4, 4);
    Color inside = shot.getPixel(int(where.x + where.width / 2), 716);
    Color above = shot.getPixel(int(where.x + where.width / 2), int(where.y) - 6);
    EXPECT_GT(colorDistance(inside, above), 0.3f) << "the banner stands out from the menu";
    EXPECT_GT(colorDistance(inside, sky), 0.3f);
    GameObject* play = world.find("Canvas/MainPanel/PlayButton");
    ASSERT_TRUE(play && play->activeInHierarchy());
    Vec2 c = play->getComponent<RectTransform>()->rect().center();
    EXPECT_GT(colorDistance(shot.getPixel(int(c.x), int(720 - c.y)), sky), 0.1f)
        << "the play button is drawn";
}

// Level 0 after its objective panel is confirmed and the tractor has driven towards the
// field: the field's tiles show their crop state's colour, and the HUD banner shows its text.
TEST_F(GameScreensTest, ALevelInProgressShowsItsFieldAndHudBanner) {
    load("GamePlay");
    world.runFor(2.0);
    GameObject* ok = world.find("HUDCanvas/Panels/ObjectivePanel/ObjectiveOK");
    ASSERT_TRUE(ok && ok->getComponent<Button>());
    ASSERT_TRUE(ok->getComponent<Button>()->click());
    world.input().setAxisOverride("Vertical", 1);
    world.runFor(4.0);
    world.input().clearAxisOverride("Vertical");
    world.runFor(1.0);
    Texture shot = draw();

    GameObject* field = world.find("Levels/Level_0/WheatField");
    ASSERT_TRUE(field);
    Camera* camera = window::gameplayCamera(world);
    ASSERT_TRUE(camera);
    auto view = window::ViewProjection::of(*camera, 1280, 720);
    int onScreen = 0, matching = 0;
    for (MeshRenderer* r : field->getComponentsInChildren<MeshRenderer>()) {
        if (r->gameObject().name() != "Ground" || !r->isLive()) continue;
        auto p = view.project(r->transform().position());
        if (!p || p->x < 0 || p->y < 0 || p->x >= 1280 || p->y >= 720) continue;
        ++onScreen;
        Color tile = r->materials.front().color;
        if (hueDistance(shot.getPixel(int(p->x), int(p->y)), tile) < 0.06f) ++matching;
    }
    EXPECT_GT(onScreen, 10) << "the field is in view";
    EXPECT_GT(matching * 10, onScreen * 6)
        << matching << " of " << onScreen << " tiles in their crop colour (the HUD covers some)";

    GameObject* banner = world.find("HUDCanvas/HUD/Banner_0");
    ASSERT_TRUE(banner && banner->activeInHierarchy());
    Rect r = banner->getComponent<RectTransform>()->rect();
    Color plain = shot.getPixel(int(r.x + r.width - 4), int(720 - r.y - r.height + 4));
    EXPECT_GT(inkIn(shot, r, plain, 0.6f), 200) << "the banner's text region is not empty";
}

// A level that runs out of time fades the world to black in the same frame that stops the game
// clock; the failed panel and its buttons stay readable above the fade, whatever the clock does.
TEST_F(GameScreensTest, TheFailedPanelShowsItsButtonsOverTheEndFade) {
    load("GamePlay");
    world.runFor(1.0);
    GameObject* ok = world.find("HUDCanvas/Panels/ObjectivePanel/ObjectiveOK");
    ASSERT_TRUE(ok && ok->getComponent<Button>());
    ASSERT_TRUE(ok->getComponent<Button>()->click());
    GameObject* changer = world.find("LevelChanger");
    ASSERT_TRUE(changer);
    changer->getComponent<Level_Changer>()->levelTime = 0.5f;
    world.runFrames(60);
    ASSERT_EQ(world.time().timeScale, 0);
    world.runFrames(4 * 60);  // Real time: the ad overlay of the level end goes after 3 s.
    Texture shot = draw();
    for (const char* path : {"HUDCanvas/Panels/LevelEndPanel/EndRestartButton",
                             "HUDCanvas/Panels/LevelEndPanel/EndMainMenuButton"}) {
        GameObject* button = world.find(path);
        ASSERT_TRUE(button && button->activeInHierarchy()) << path;
        Rect r = button->getComponent<RectTransform>()->rect();
        Color face = button->getComponent<Image>()->color;
        Color seen = shot.getPixel(int(r.x + 6), int(720 - r.y - 6));
        EXPECT_LT(colorDistance(seen, face), 0.15f) << path << " is hidden under the fade";
        EXPECT_GT(inkIn(shot, r, seen, 0.5f), 50) << path << ": its label is not drawn";
    }
}

}  // namespace
}  // namespace fw
