/*
 * Holds the window's layout and text sizes against a second source for the same numbers. The
 * layout tests work in canvas units from the root rectangle down, then map the results to screen
 * pixels, with y still counted from the bottom; turning rows to count from the top is a separate
 * step with its own test. The font test installs the metrics first, because wrapping and measuring
 * depend on them, then renders the same lines and compares the texture's size with the measured
 * one.
 */
#include "platform/window/ui_layout.h"

#include <gtest/gtest.h>

#include "platform/core/ui/canvas.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/text_fit.h"
#include "platform/window/font_metrics.h"
#include "platform/window/text_cache.h"
#include "tests/platform/window/window_fixture.h"

namespace fw {
namespace {

void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

// Without scales the window's layout walk must give what RectTransform::rect() gives (the
// rectangle the event system hits), through nested anchors, pivots and a canvas scaler.
TEST(UiLayoutTest, MatchesTheEngineRectanglesThroughNesting) {
    World world;
    GameObject& canvas = test::overlayCanvas(world);
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // Half of 1280 x 720 in both directions, so the scale factor is 2 whichever side the scaler
    // goes by.
    scaler.referenceResolution = {640, 360};
    GameObject& panel = test::uiElement(world, "Panel", canvas, {0.1f, 0.2f}, {0.9f, 0.8f});
    // Anchored along the panel's top edge. The panel is (64, 72, 512, 216) in canvas units, so the
    // bar is 512 - 20 = 492 wide and 40 high. Its pivot, the middle of its top edge, lies at (320
    // + 5, 288 - 10), which gives (79, 238, 492, 40).
    GameObject& bar = test::uiElement(world, "Bar", panel, {0, 1}, {1, 1});
    auto& barRt = *bar.getComponent<RectTransform>();
    barRt.pivot = {0.5f, 1};
    barRt.sizeDelta = {-20, 40};
    barRt.anchoredPosition = {5, -10};
    GameObject& icon = test::uiElement(world, "Icon", bar, {0, 0.5f}, {0, 0.5f});
    auto& iconRt = *icon.getComponent<RectTransform>();
    iconRt.pivot = {0, 0.5f};
    iconRt.sizeDelta = {24, 24};
    iconRt.anchoredPosition = {8, 0};

    float f = canvas.getComponent<Canvas>()->scaleFactor();
    ASSERT_NEAR(f, 2, 1e-4f);
    window::Affine2 map{f, f, 0, 0};
    // The root is in canvas units, 640 x 360; the map multiplies by f again at the end.
    Rect root{0, 0, 1280 / f, 720 / f};
    // Each call needs its parent's finished rectangle, so the order is panel, bar, icon.
    Rect p = window::layoutIn(*panel.getComponent<RectTransform>(), root);
    Rect b = window::layoutIn(barRt, p);
    Rect i = window::layoutIn(iconRt, b);
    expectRect(map.apply(p), panel.getComponent<RectTransform>()->rect(), "panel");
    expectRect(map.apply(b), barRt.rect(), "bar");
    expectRect(map.apply(i), iconRt.rect(), "icon");
}

TEST(UiLayoutTest, ScaleAboutThePivotCarriesToChildren) {
    window::Affine2 map{2, 2, 0, 0};
    // An element from (10, 10) to (30, 20) scaled 1.5x about its centre (20, 15).
    window::Affine2 scaled = map.scaledAbout({20, 15}, 1.5f, 1.5f);
    // The scale applies before the map. The left edge goes from 10 to 20 - 1.5 x 10 = 5 and then
    // doubles to 10; the bottom goes from 10 to 15 - 1.5 x 5 = 7.5 and then to 15. Sizes grow by
    // 1.5 x 2 = 3.
    expectRect(scaled.apply(Rect{10, 10, 20, 10}), Rect{10, 15, 60, 30}, "element");
    // A child at the element's top-left quarter moves and grows with it.
    expectRect(scaled.apply(Rect{10, 15, 10, 5}), Rect{10, 30, 30, 15}, "child");
    EXPECT_EQ(scaled.apply(Vec2{20, 15}), (Vec2{40, 30})) << "the pivot stays put";
}

TEST(UiLayoutTest, TopLeftRowsCountDownFromTheTop) {
    // The rectangle's upper edge becomes its new y, so its height is subtracted as well: 720 - 0 -
    // 50 = 670.
    expectRect(window::toTopLeft({10, 0, 100, 50}, 720), {10, 670, 100, 50}, "bottom edge");
    expectRect(window::toTopLeft({0, 670, 100, 50}, 720), {0, 0, 100, 50}, "top edge");
}

}  // namespace
}  // namespace fw

namespace fw::window {
namespace {

// The layout fits texts with the font's own metrics, so the block the window draws must have
// the size the layout measured, at several sizes, lines and styles.
TEST(FontMetricsTest, DrawnTextBlocksHaveTheMeasuredSize) {
    auto metrics = makeFontMetrics();
    ASSERT_TRUE(metrics) << "DejaVu comes with fonts-dejavu-core";
    installTextMetrics(metrics);
    // The surface can be smaller than the texts because only the sizes of the textures are read.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
    {
        // Lives in its own block so that the cache is gone before the renderer its textures belong
        // to.
        TextCache cache(renderer);
        struct Case {
            const char* text;
            float width;
            int px;
            bool bold;
        } cases[] = {
            {"Play", 0, 20, false},
            {"I agree to the privacy policy and the terms of use", 180, 18, false},
            {"Loading the farm, please wait", 120, 31, true},
            {"One\nTwo lines\n\nand a gap", 0, 14, false},
            {"Twenty lines of a privacy text that wraps: the game and its partners use an "
             "advertising identifier and play events to show ads and to learn how the game is "
             "played, line after line, until the block is long enough to scroll. The same "
             "words again: the game and its partners use an advertising identifier and play "
             "events to show ads and to learn how the game is played, line after line.",
             120, 22, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            auto lines = wrapLines(c.text, c.width, c.px, c.bold);
            Vec2 measured = linesSize(lines, c.px, c.bold);
            // A width of 0 stands for no wrapping, so there is no limit to check.
            if (c.width > 0) {
                EXPECT_LE(measured.x, c.width);
            }
            // Rebuilds one text from the wrapped lines. An empty line becomes a space, which also
            // keeps `joined` from being empty after the first line, so no line break is lost.
            std::string joined;
            for (const std::string& l : lines)
                joined += (joined.empty() ? "" : "\n") + (l.empty() ? " " : l);
            TextTexture t = cache.get(joined, c.px, c.bold, 0, 1);
            ASSERT_TRUE(t.texture);
            EXPECT_NEAR(float(t.height), measured.y, 1.0f);
            EXPECT_NEAR(float(t.width), measured.x, 2.0f);
        }
    }
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    // The metrics are installed globally; clearing them keeps later tests from measuring with this
    // font.
    installTextMetrics(nullptr);
}

}  // namespace
}  // namespace fw::window
