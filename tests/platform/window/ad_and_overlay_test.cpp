/*
 * Checks how ads and debug figures are laid out on the screen, and the cache that turns text into
 * textures. A banner's rectangle comes from its format, its position and the window size, while
 * trace records, figures and slow frames become lines of text that overlayLines joins in a fixed
 * order. These cases need no world. The text cache keeps state from call to call and needs an SDL
 * renderer, here a software one drawing to a surface in memory.
 */
#include <gtest/gtest.h>

#include "platform/adnet/sandbox.h"
#include "platform/window/ad_view.h"
#include "platform/window/debug_overlay.h"
#include "platform/window/text_cache.h"

namespace fw::window {
namespace {

// The sizes are in dp and doubled here: the standard banner is 640 x 100 pixels, centred at (1280
// - 640) / 2 = 320, and at the bottom it starts at 720 - 100 = 620. A position given as two
// numbers is in dp as well, so "20,300" becomes 40, 600. The full-width banner keeps its 1280
// pixels there, although it then runs past the right edge.
struct BannerCase {
    const char* format;
    const char* position;
    Rect expected;  // On 1280 x 720: two pixels a dp.
};

TEST(AdViewTest, BannersSitAtTheirPositionsAndSizes) {
    const BannerCase cases[] = {
        {"standard", "bottom", {320, 620, 640, 100}},
        {"standard", "top", {320, 0, 640, 100}},
        {"smart", "bottom", {0, 620, 1280, 100}},
        {"height 50", "top", {0, 0, 1280, 100}},
        {"medium rectangle", "top-right", {680, 0, 600, 500}},
        {"standard", "top-left", {0, 0, 640, 100}},
        {"unityad", "bottom-right", {640, 620, 640, 100}},
        {"unityad", "center", {320, 310, 640, 100}},
        {"height 50", "20,300", {40, 600, 1280, 100}},
    };
    for (const BannerCase& c : cases) {
        adnet::BannerOnScreen b{adnet::Network::AdMob, "unit", c.format, c.position};
        EXPECT_EQ(bannerRect(b, 1280, 720), c.expected) << c.format << " at " << c.position;
    }
    EXPECT_EQ(pixelsPerDp(640, 360), 1.0f);
    // By size alone 320 x 200 would get about half a pixel a dp; the floor of one keeps banners
    // from shrinking further.
    EXPECT_EQ(pixelsPerDp(320, 200), 1.0f) << "never below one pixel a dp";
}

TEST(DebugOverlayTest, TraceRecordsReadAsOneLineEach) {
    EXPECT_EQ(traceLine(R"({"seq": 4, "frame": 10, "placement": "GP", "mode": "order",
        "asks": [{"network": "admob", "answer": "not ready"}, {"network": "fb", "answer": "shown"}],
        "shown": "fb", "fallback": "", "note": ""})"),
              "#4 GP order: admob not ready, fb shown -> shown fb");
    // With no network asked, nothing stands between the colon and the fallback. Empty fields such
    // as shown leave no part of their own in the line.
    EXPECT_EQ(traceLine(R"({"seq": 5, "placement": "Banner", "mode": "banner rotation",
        "asks": [], "shown": "", "fallback": "builtin banner"})"),
              "#5 Banner banner rotation: | fallback builtin banner");
    // A record that can't be parsed is passed through as it is, so it still shows in the overlay.
    EXPECT_EQ(traceLine("not json"), "not json");
}

TEST(DebugOverlayTest, FiguresComeFirstThenTheTrace) {
    // The frame rate is derived from the frame time: 1000 / 16.7 is 59.9, printed as 60.
    OverlayFigures f{16.7, 1.25, 0.5, 120, 480, 7};
    auto lines = overlayLines(f, {"#1 GP order: fb shown -> shown fb"});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "frame 16.70 ms (60 fps)   work 1.25 ms   draw 0.50 ms");
    EXPECT_EQ(lines[1], "objects 120   components 480   draw calls 7");
    EXPECT_EQ(lines[2], "mediation trace:");
    EXPECT_EQ(lines[3], "  #1 GP order: fb shown -> shown fb");
    // Without trace lines the heading goes too, which leaves the two lines of figures.
    EXPECT_EQ(overlayLines(f, {}).size(), 2u);
    // With the 3D world, its path and figures come after the counts.
    f.worldPath = "OpenGL ES 3.2 Mesa";
    f.triangles = 32371;
    f.resolution = 0.75f;
    lines = overlayLines(f, {});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "world: OpenGL ES 3.2 Mesa   triangles 32371   resolution 75 %");
}

TEST(DebugOverlayTest, SlowFramesComeBetweenTheFiguresAndTheTraceWithTheirDominantCause) {
    EXPECT_TRUE(slowFrameLines({}).empty());
    FrameRecord load;
    load.frame = 413;
    load.realTime = 6.875;
    load.workMicros = 2650;
    // The scene load accounts for 2630 of the 2650 µs and is the one cause named; the 9 µs of the
    // component aren't printed. Times are kept in microseconds and shown in milliseconds with two
    // decimals.
    load.causes = {{CauseKind::SceneLoad, "GamePlay", 2630}, {CauseKind::Component, "Crop", 9}};
    FrameRecord idle;
    idle.frame = 7;
    idle.realTime = 0.1;
    idle.workMicros = 12;  // Nothing measured inside it.
    auto slow = slowFrameLines({load, idle});
    ASSERT_EQ(slow.size(), 3u);
    EXPECT_EQ(slow[0], "slowest frames, last 5 s:");
    EXPECT_EQ(slow[1], "  #413 at 6.88 s: 2.65 ms, scene load GamePlay 2.63 ms");
    EXPECT_EQ(slow[2], "  #7 at 0.10 s: 0.01 ms, nothing measured");
    OverlayFigures f{16.7, 1.25, 0.5, 120, 480, 7};
    auto lines = overlayLines(f, {"#1 GP order: fb shown -> shown fb"}, slow);
    // Two lines of figures, three of slow frames, the trace heading and one record make seven, so
    // the heading stands at index 5.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[2], slow[0]);
    EXPECT_EQ(lines[4], slow[2]);
    EXPECT_EQ(lines[5], "mediation trace:");
}

TEST(TextCacheTest, RichTextTagsAreRemovedAndOtherAnglesKept) {
    // Only known tags with a closing angle are markup. Comparisons, unknown tags and an unfinished
    // tag stay, so a player's text isn't cut.
    const std::pair<const char*, const char*> cases[] = {
        {"<b>Level</b> 3", "Level 3"},
        {"<color=#ff0000>Hurry</color>!", "Hurry!"},
        {"<size=40>big</size> <i>it</i>", "big it"},
        {"a < b > c", "a < b > c"},
        {"<unknown>x", "<unknown>x"},
        {"<b", "<b"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(stripRichText(in), out) << in;
}

TEST(TextCacheTest, EachTextIsRenderedOnceWhileInUse) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
    {
        // The cache lives in an inner scope because its textures belong to the renderer: it has to
        // be gone before SDL_DestroyRenderer, which frees them as well.
        TextCache cache(renderer);
        ASSERT_TRUE(cache.hasFont()) << "DejaVu comes with fonts-dejavu-core";
        TextTexture a = cache.get("Score 100", 20, false, 0);
        ASSERT_TRUE(a.texture);
        EXPECT_GT(a.width, a.height);
        // A text used in this frame outlives endFrame(2), so the next get returns the same texture
        // and the count of renders stays at 1.
        cache.endFrame(2);
        EXPECT_EQ(cache.get("Score 100", 20, false, 0).texture, a.texture);
        EXPECT_EQ(cache.renders(), 1u);
        EXPECT_TRUE(cache.get("Score 100", 20, true, 0).texture) << "bold is its own texture";
        EXPECT_EQ(cache.renders(), 2u);
        EXPECT_FALSE(cache.get("", 20, false, 0).texture);
        // Four frames without a get exceed the limit of 2 passed in, so both the plain and the
        // bold texture are dropped.
        for (int i = 0; i < 4; ++i) cache.endFrame(2);
        EXPECT_EQ(cache.size(), 0u) << "unused texts are released";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace fw::window
