// Pictures of small worlds built in code, drawn through the software renderer on a surface:
// what each must show, checked by colour at known places rather than pixel by pixel.

#include <gtest/gtest.h>

#include "platform/adnet/admob.h"
#include "platform/adnet/sandbox.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/canvas_group.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/text.h"
#include "platform/window/offscreen.h"
#include "platform/window/view_projection.h"
#include "tests/platform/window/window_fixture.h"

namespace fw {
namespace {

using test::hueDistance;
using test::pixel;

// The three colours differ in hue, not just in brightness, so they can still be told apart once
// lighting has darkened or brightened them.
constexpr Color kPlowed{0.40f, 0.28f, 0.18f, 1};
constexpr Color kSeedlings{0.45f, 0.70f, 0.25f, 1};
constexpr Color kRipe{0.90f, 0.80f, 0.30f, 1};

class OffscreenDrawTest : public ::testing::Test {
  protected:
    // Draws the world as it stands, without running a frame, so a test that changes the scene runs
    // world.frame() first. Each call makes a fresh target, so nothing carries over from an earlier
    // picture.
    Texture draw() {
        window::OffscreenTarget target(1280, 720);
        EXPECT_TRUE(target.valid()) << SDL_GetError();
        target.draw(world);
        return target.pixels();
    }
    // Where a world point lands in the picture.
    std::pair<int, int> at(Vec3 p) {
        auto v = window::ViewProjection::of(*camera, 1280, 720).project(p);
        EXPECT_TRUE(v);
        return {int(v->x), int(v->y)};
    }

    World world;
    // Must stay declared after the world: members are initialised in order of declaration, and the
    // camera is created in that world.
    Camera* camera = &test::topDownCamera(world);
};

// A row of ground tiles in three crop states, a standing crop on the last: from above each
// tile shows its own colour (lit, so compared by hue).
TEST_F(OffscreenDrawTest, FieldTilesShowTheirCropColours) {
    const Color states[] = {kPlowed, kSeedlings, kRipe, kPlowed};
    // The tile centres fall at x -4.5, -1.5, 1.5 and 4.5.
    for (int i = 0; i < 4; ++i)
        test::meshObject(world, "Tile_" + std::to_string(i), "Plane", {float(i) * 3 - 4.5f, 0, 0},
                         states[i], {2, 1, 2});
    test::meshObject(world, "Crop", "Cube", {4.5f, 0.5f, 0}, kRipe, {1.2f, 1, 1.2f});
    world.frame();
    Texture shot = draw();
    // The fourth tile is left out because the crop covers its centre; it is probed beside the crop
    // further down.
    for (int i = 0; i < 3; ++i) {
        auto [x, y] = at({float(i) * 3 - 4.5f, 0, 0});
        EXPECT_LT(hueDistance(pixel(shot, x, y), states[i]), 0.04f) << "tile " << i;
    }
    // Aims at the top face of the crop, at height 1: the cube is one unit tall and centred at 0.5.
    auto [cx, cy] = at({4.5f, 1, 0});
    EXPECT_LT(hueDistance(pixel(shot, cx, cy), kRipe), 0.04f) << "the crop stands on its tile";
    // An offset of 0.9 clears the crop's half width of 0.6 and still lands on the tile. The tile
    // is plowed and the crop ripe, so the two can't be mistaken for each other.
    auto [ex, ey] = at({4.5f + 0.9f, 0, 0.9f});
    EXPECT_LT(hueDistance(pixel(shot, ex, ey), kPlowed), 0.04f) << "ground around the crop";
    auto [bx, by] = at({0, 0, 6});
    EXPECT_LT(test::colorDistance(pixel(shot, bx, by), {0, 0, 0, 1}), 0.02f)
        << "the camera's background beyond the field";
}

// Three separate ways to hide a mesh: an inactive object, a disabled renderer, and a layer the
// camera leaves out. Each spot must show the plain background.
TEST_F(OffscreenDrawTest, HiddenAndCulledRenderersAreNotDrawn) {
    GameObject& off = test::meshObject(world, "Off", "Plane", {-4, 0, 0}, kRipe, {3, 1, 3});
    off.setActive(false);
    GameObject& disabled =
        test::meshObject(world, "Disabled", "Plane", {0, 0, 0}, kRipe, {3, 1, 3});
    disabled.getComponent<MeshRenderer>()->setEnabled(false);
    GameObject& culled = test::meshObject(world, "Culled", "Plane", {4, 0, 0}, kRipe, {3, 1, 3});
    culled.setLayer(3);
    // Every layer bit stays set except bit 3, the layer of the culled plane.
    camera->cullingMask = ~(std::int64_t{1} << 3);
    world.frame();
    Texture shot = draw();
    for (float x : {-4.0f, 0.0f, 4.0f}) {
        auto [px, py] = at({x, 0, 0});
        EXPECT_LT(test::colorDistance(pixel(shot, px, py), {0, 0, 0, 1}), 0.02f) << "at x " << x;
    }
}

// The nearer of two overlapping solids covers the farther one.
TEST_F(OffscreenDrawTest, NearerSolidsDrawOverFartherOnes) {
    // Tall is created first and shares its mesh with Low, so painting in creation order would put
    // Low over it. Only a depth comparison gives the right picture.
    test::meshObject(world, "Tall", "Cube", {0, 3, 0}, kSeedlings, {2, 2, 2});
    test::meshObject(world, "Low", "Cube", {0, 0.5f, 0}, kRipe, {4, 1, 4});
    world.frame();
    Texture shot = draw();
    auto [x, y] = at({0, 4, 0});
    EXPECT_LT(hueDistance(pixel(shot, x, y), kSeedlings), 0.04f);
    // This point lies on Low's top face, inside its half width of 2 but outside Tall's half width
    // of 1, so the farther solid must still show around the nearer one.
    auto [lx, ly] = at({1.6f, 1, 1.6f});
    EXPECT_LT(hueDistance(pixel(shot, lx, ly), kRipe), 0.04f);
}

// Adds a HUD canvas with a banner across the middle half of the top edge and a text that fills it.
// On the 1280 by 720 picture the banner covers x 320 to 960 and the top 0.15 * 720 = 108 rows,
// which is where the pixel positions in these tests come from.
class UiDrawTest : public OffscreenDrawTest {
  protected:
    UiDrawTest() {
        GameObject& canvas = test::overlayCanvas(world, "HUD");
        banner = &test::uiElement(world, "Banner", canvas, {0.25f, 0.85f}, {0.75f, 1});
        banner->addComponent<Image>().color = {0.1f, 0.2f, 0.5f, 1};
        GameObject& label = test::uiElement(world, "Label", *banner, {0, 0}, {1, 1});
        text = &label.addComponent<Text>();
        text->fontSize = 32;
        text->alignment = TextAnchor::MiddleCenter;
        text->color = {1, 1, 1, 1};
    }
    // Pixels of the banner's region that stand out from its own colour: the text's ink.
    int inkIn(const Texture& shot) {
        int ink = 0;
        // The limits are the banner's own rectangle in picture pixels and have to change with its
        // anchors. The wide threshold counts only pixels far from the banner's blue, which the
        // white letters are.
        for (int y = 0; y < 108; ++y)
            for (int x = 320; x < 960; ++x)
                if (test::colorDistance(pixel(shot, x, y), {0.1f, 0.2f, 0.5f, 1}) > 0.6f) ++ink;
        return ink;
    }

    GameObject* banner = nullptr;
    Text* text = nullptr;
};

TEST_F(UiDrawTest, TheBannersTextRegionShowsItsText) {
    // The empty text comes first as a baseline: with no ink in the plain banner, whatever is
    // counted afterwards comes from the words.
    text->text = "";
    world.frame();
    EXPECT_EQ(inkIn(draw()), 0) << "an empty text leaves the banner plain";
    text->text = "Harvest the <b>wheat</b> field";
    world.frame();
    Texture shot = draw();
    EXPECT_GT(inkIn(shot), 400);
    // Ten pixels inside the banner's left edge at 320, away from the centred text; the next probe
    // is twenty pixels outside that edge.
    EXPECT_LT(test::colorDistance(pixel(shot, 330, 4), {0.1f, 0.2f, 0.5f, 1}), 0.02f)
        << "the banner's own colour at its corner";
    EXPECT_LT(test::colorDistance(pixel(shot, 300, 50), {0, 0, 0, 1}), 0.02f)
        << "nothing beside the banner";
}

TEST_F(UiDrawTest, CanvasGroupAlphaAndScaleChangeWhatIsDrawn) {
    text->text = "";
    // The group's alpha multiplies into the banner's: a blue of 0.5 at half strength over black
    // gives 0.25.
    banner->addComponent<CanvasGroup>().alpha = 0.5f;
    world.frame();
    Texture half = draw();
    EXPECT_NEAR(pixel(half, 640, 50).b, 0.25f, 0.02f) << "half of the banner over black";
    // Back to full alpha, so that the second picture shows the effect of the scale alone.
    banner->getComponent<CanvasGroup>()->alpha = 1;
    // The banner shrinks from 640 to 320 pixels wide about its centre at 640 and now spans 480 to
    // 800. The probe at 400 was inside it before and falls outside now.
    banner->transform().setLocalScale({0.5f, 0.5f, 1});
    world.frame();
    Texture small = draw();
    EXPECT_LT(test::colorDistance(pixel(small, 400, 50), {0, 0, 0, 1}), 0.02f)
        << "scaled to half about its centre";
    EXPECT_NEAR(pixel(small, 640, 50).b, 0.5f, 0.02f);
}

TEST_F(UiDrawTest, ButtonLooksFollowInteractability) {
    Button& b = banner->addComponent<Button>();
    // The state colour multiplies the image's own colour: blue 0.5 * 0.5 = 0.25 when disabled,
    // while the normal state leaves it at 0.5.
    b.disabledColor = {0.5f, 0.5f, 0.5f, 1};
    world.frame();
    float normal = pixel(draw(), 640, 50).b;
    b.interactable = false;
    world.frame();
    float disabled = pixel(draw(), 640, 50).b;
    EXPECT_NEAR(normal, 0.5f, 0.02f);
    EXPECT_NEAR(disabled, 0.25f, 0.02f);
}

// The red cover fills the top half of the screen and so lies right over the banner. The same pixel
// turns from red to the banner's blue when the popup's order drops from 5 to -5, below the HUD's.
TEST_F(UiDrawTest, HigherSortingOrdersDrawOnTop) {
    GameObject& over = test::overlayCanvas(world, "Popup", 5);
    GameObject& cover = test::uiElement(world, "Cover", over, {0, 0.5f}, {1, 1});
    cover.addComponent<Image>().color = {0.9f, 0.1f, 0.1f, 1};
    world.frame();
    Texture shot = draw();
    EXPECT_GT(pixel(shot, 640, 50).r, 0.85f);
    // Changed on a canvas that has already been drawn, so the order can't be fixed when the canvas
    // is created.
    over.getComponent<Canvas>()->sortingOrder = -5;
    world.frame();
    EXPECT_LT(pixel(draw(), 640, 50).r, 0.15f);
}

// A content inset keeps the children off the panel's bottom edge while the panel's own dim
// still covers it: the window lays out and draws children as RectTransform::rect() says.
TEST_F(UiDrawTest, AContentInsetMovesTheChildrenButNotThePanelsOwnGraphic) {
    GameObject& over = test::overlayCanvas(world, "Panels", 5);
    GameObject& panel = test::uiElement(world, "Panel", over, {0, 0}, {1, 1});
    panel.addComponent<Image>().color = {0.9f, 0.1f, 0.1f, 1};
    auto& inset = panel.getComponent<RectTransform>()->contentInset;
    inset.bottom = 100;
    // Anchored to the panel's bottom edge with its pivot at its own bottom, 50 pixels tall. The
    // inset lifts it to 100 to 150 from the bottom, which is rows 570 to 620 of the picture.
    GameObject& card = test::uiElement(world, "Card", panel, {0, 0}, {1, 0});
    card.getComponent<RectTransform>()->sizeDelta = {0, 50};
    card.getComponent<RectTransform>()->pivot = {0.5f, 0};
    card.addComponent<Image>().color = {0.1f, 0.9f, 0.1f, 1};
    world.frame();
    Texture shot = draw();
    // Row 710 lies in the strip the inset keeps free of children, 590 on the card, and 640 between
    // the card and the screen's edge, where the panel's red must show through.
    EXPECT_GT(pixel(shot, 640, 710).r, 0.85f) << "the panel's dim reaches the bottom edge";
    EXPECT_GT(pixel(shot, 640, 590).g, 0.85f) << "the card sits on the inset's edge";
    EXPECT_GT(pixel(shot, 640, 640).r, 0.85f) << "and not below it";
    // rect() counts y from the bottom of the screen, so the card's lower edge equals the inset
    // itself.
    EXPECT_FLOAT_EQ(card.getComponent<RectTransform>()->rect().y, 100);
}

TEST_F(OffscreenDrawTest, ABottomBannerAdSitsOnTheBottomEdge) {
    auto banner = admob::BannerView::create("ca-app-pub-test/banner", admob::AdSize::SmartBanner,
                                            admob::AdPosition::Bottom);
    banner->loadAd(admob::AdRequest());
    // The banner is given a second of world time to load before it is expected on screen.
    world.runFor(1.0);
    ASSERT_TRUE(banner->onScreen());
    Texture shot = draw();
    // AdMob's blue across the bottom 100 pixels (50 dp at two pixels a dp), the world above.
    Color bottom = pixel(shot, 640, 700);
    // Row 700 is within the banner's rows, 620 to 720, and row 600 is above them.
    EXPECT_GT(bottom.b, 0.8f);
    EXPECT_LT(bottom.r, 0.4f);
    EXPECT_LT(test::colorDistance(pixel(shot, 640, 600), {0, 0, 0, 1}), 0.02f);
    // No frame runs between hiding the banner and the next picture, so the drawing must follow the
    // banner's state at once.
    banner->hide();
    EXPECT_LT(test::colorDistance(pixel(draw(), 640, 700), {0, 0, 0, 1}), 0.02f);
}

TEST_F(OffscreenDrawTest, AFullScreenAdCoversTheScreenWhileShown) {
    // A ground far larger than the view, so the probed pixel near the left edge shows green
    // whenever no ad covers it.
    test::meshObject(world, "Ground", "Plane", {0, 0, 0}, kSeedlings, {40, 1, 40});
    world.frame();
    auto& sandbox = adnet::sandbox(world);
    sandbox.show(adnet::Network::UnityAds, "video", adnet::FullScreenKind::RewardedVideo, {});
    world.frame();
    ASSERT_EQ(sandbox.fullScreenOnScreen().size(), 1u);
    Texture shot = draw();
    // The probe sits 20 pixels from the edge, so an ad that filled only the middle of the screen
    // would fail.
    EXPECT_LT(pixel(shot, 20, 360).g, 0.1f) << "the world is hidden behind the ad";
    // Three seconds see the ad out. The same pixel must then show the ground again, which proves
    // that the ad was what hid it.
    world.runFor(3.0);
    EXPECT_TRUE(sandbox.fullScreenOnScreen().empty());
    EXPECT_LT(hueDistance(pixel(draw(), 20, 360), kSeedlings), 0.04f);
}

}  // namespace
}  // namespace fw
