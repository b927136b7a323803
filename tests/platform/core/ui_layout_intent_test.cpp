// Layout intent: anchor presets with margins, layout groups, content-size fitters and texts
// fitted to their rectangles, on the default 1280 x 720 screen without a scaler.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/ui/canvas.h"
#include "platform/core/ui/event_system.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/layout.h"
#include "platform/core/ui/layout_element.h"
#include "platform/core/ui/layout_group.h"
#include "platform/core/ui/rect_mask.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/scroll_rect.h"
#include "platform/core/ui/text.h"
#include "platform/core/ui/text_fit.h"
#include "platform/core/ui/text_metrics.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "tests/platform/core/mono_text_metrics.h"
#include "tests/platform/core/ui_test_scene.h"

namespace fw {
namespace {

// Compares side by side with a small tolerance, so a failure names the side that is off and float
// rounding does no harm.
void expectIntentRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// The canvas has no scaler, so canvas units equal screen pixels and the expected rectangles can be
// worked out by hand. y grows upwards from the bottom of the screen. The text metrics give each
// character half the font size in width.
class LayoutIntentTest : public ::testing::Test {
  protected:
    World world;
    GameObject& canvas = world.createObject("Canvas");
    LayoutIntentTest() {
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        installTextMetrics(std::make_shared<test::MonoTextMetrics>());
    }
    // The metrics are installed for the whole process, not for this world, so they must be taken
    // out again before other tests run.
    ~LayoutIntentTest() override { installTextMetrics(nullptr); }

    // Without a preset the raw anchors and pivot apply. The rectangle is read on demand, so a
    // caller may go on changing the returned transform before it asks for rect().
    RectTransform& element(GameObject& parent, const char* name, AnchorPreset preset = {},
                           Vec2 size = {100, 100}, Margins margins = {}) {
        GameObject& o = world.createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchor = preset;
        rt.sizeDelta = size;
        rt.margins = margins;
        return rt;
    }
    Text& text(RectTransform& rt, std::string s, int size) {
        auto& t = rt.gameObject().addComponent<Text>();
        t.text = std::move(s);
        t.fontSize = size;
        return t;
    }
};

TEST_F(LayoutIntentTest, PresetsPlaceTheRectangleWithMarginsInsideTheParent) {
    // The margins leave an inner area from 10 to 1260 across and 40 to 690 up. Top left is then y
    // = 690 - 100 = 590; a centred box starts at 10 + (1250 - 100) / 2 = 585.
    const Margins m{10, 20, 30, 40};  // left, right, top, bottom
    struct Case {
        AnchorPreset preset;
        Vec2 shift;
        Rect want;
    } cases[] = {
        {AnchorPreset::TopLeft, {}, {10, 590, 100, 100}},
        {AnchorPreset::Top, {}, {585, 590, 100, 100}},
        {AnchorPreset::TopRight, {}, {1160, 590, 100, 100}},
        {AnchorPreset::Left, {}, {10, 315, 100, 100}},
        {AnchorPreset::Centre, {}, {585, 315, 100, 100}},
        {AnchorPreset::Centre, {5, -5}, {590, 310, 100, 100}},
        {AnchorPreset::Right, {}, {1160, 315, 100, 100}},
        {AnchorPreset::BottomLeft, {}, {10, 40, 100, 100}},
        {AnchorPreset::Bottom, {}, {585, 40, 100, 100}},
        {AnchorPreset::BottomRight, {-3, 4}, {1157, 44, 100, 100}},
        {AnchorPreset::StretchHorizontal, {}, {10, 315, 1250, 100}},
        {AnchorPreset::StretchVertical, {}, {585, 40, 100, 650}},
        {AnchorPreset::StretchFull, {}, {10, 40, 1250, 650}},
        {AnchorPreset::TopWide, {}, {10, 590, 1250, 100}},
        {AnchorPreset::BottomWide, {}, {10, 40, 1250, 100}},
        {AnchorPreset::LeftTall, {}, {10, 40, 100, 650}},
        {AnchorPreset::RightTall, {}, {1160, 40, 100, 650}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fwEnumNames(c.preset)[int(c.preset)]);
        RectTransform& rt = element(canvas, "e", c.preset, {100, 100}, m);
        // The shift is added after the preset and margins have placed the box: the centre case
        // moves from 585, 315 to 590, 310.
        rt.anchoredPosition = c.shift;
        expectIntentRect(rt.rect(), c.want);
    }
}

TEST_F(LayoutIntentTest, PresetsFollowTheScreenAndNestInParents) {
    RectTransform& panel =
        element(canvas, "panel", AnchorPreset::StretchFull, {}, {40, 40, 40, 40});
    // The panel covers 40 to 1240 across, so the right edge lies at 1240 - 16 = 1224 and x is 1224
    // - 200 = 1024. The bottom is 40 + 16 = 56.
    RectTransform& ok =
        element(panel.gameObject(), "ok", AnchorPreset::BottomRight, {200, 60}, {0, 16, 0, 16});
    expectIntentRect(ok.rect(), {1024, 56, 200, 60});
    // A 4:3 screen: the button stays in the panel's corner, the panel inside the screen.
    world.device().setScreenSize(1024, 768);
    // The new size is 1024 - 80 by 768 - 80. No frame runs after the screen change, so the
    // rectangles must follow it at once.
    expectIntentRect(panel.rect(), {40, 40, 944, 688});
    expectIntentRect(ok.rect(), {768, 56, 200, 60});
    // Raw anchors still apply without a preset.
    RectTransform& raw = element(canvas, "raw");
    // Anchor and pivot are both the upper right corner, so the box ends at 1024, 768 and starts
    // 100 before that on each axis.
    raw.anchorMin = raw.anchorMax = {1, 1};
    raw.pivot = {1, 1};
    expectIntentRect(raw.rect(), {924, 668, 100, 100});
}

TEST_F(LayoutIntentTest, VerticalGroupStacksChildrenWithPaddingSpacingAndAlignment) {
    RectTransform& col = element(canvas, "col", AnchorPreset::Centre, {300, 400});
    auto& g = col.gameObject().addComponent<VerticalLayoutGroup>();
    g.padding = {10, 10, 20, 20};
    g.spacing = 5;
    // With size control off, the group places the children but leaves their own widths and heights
    // alone.
    g.childControlWidth = false;
    g.childControlHeight = false;
    RectTransform& a = element(col.gameObject(), "a", {}, {100, 50});
    RectTransform& b = element(col.gameObject(), "b", {}, {200, 30});
    RectTransform& hidden = element(col.gameObject(), "hidden", {}, {100, 100});
    // An inactive child takes neither room nor spacing: c follows b with a single gap of 5.
    hidden.gameObject().setActive(false);
    RectTransform& c = element(col.gameObject(), "c", {}, {50, 40});
    // The column is 490..790 x 160..560; content starts 20 below its top.
    struct Case {
        // Top aligned, a starts at 540 - 50 = 490. The stack is 50 + 30 + 40 plus two gaps, 130 in
        // all, in an inner height of 360. The middle case therefore drops it by half of the spare
        // 230, which puts a at 540 - 115 - 50 = 375.
        TextAnchor align;
        Rect a, b, c;
    } cases[] = {
        {TextAnchor::UpperLeft, {500, 490, 100, 50}, {500, 455, 200, 30}, {500, 410, 50, 40}},
        {TextAnchor::MiddleCenter, {590, 375, 100, 50}, {540, 340, 200, 30}, {615, 295, 50, 40}},
        {TextAnchor::LowerRight, {680, 260, 100, 50}, {580, 225, 200, 30}, {730, 180, 50, 40}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.align));
        // Just the setting changes between cases and no frame runs, so reading a child's rectangle
        // must use the group's present settings.
        g.childAlignment = k.align;
        expectIntentRect(a.rect(), k.a);
        expectIntentRect(b.rect(), k.b);
        expectIntentRect(c.rect(), k.c);
    }
    // Reversed, the last child comes first: c hangs from the content's top, 540 - 40 = 500.
    g.reverseArrangement = true;
    g.childAlignment = TextAnchor::UpperLeft;
    expectIntentRect(c.rect(), {500, 500, 50, 40});
}

TEST_F(LayoutIntentTest, GroupsControlAndExpandChildSizes) {
    RectTransform& row = element(canvas, "row", AnchorPreset::TopWide, {0, 80});
    auto& g = row.gameObject().addComponent<HorizontalLayoutGroup>();
    // The row's inner area is 20 to 1260 across and 650 to 710 up. b starts after a and one gap,
    // at 20 + 100 + 10 = 130.
    g.spacing = 10;
    g.padding = {20, 20, 10, 10};
    RectTransform& a = element(row.gameObject(), "a", {}, {100, 20});
    RectTransform& b = element(row.gameObject(), "b", {}, {300, 20});
    auto& flex = b.gameObject().addComponent<LayoutElement>();
    RectTransform& ignored = element(row.gameObject(), "ignored", AnchorPreset::TopLeft, {5, 5});
    ignored.gameObject().addComponent<LayoutElement>().ignoreLayout = true;

    // Controlled: preferred sizes (the authored sizes here), heights within the room.
    expectIntentRect(a.rect(), {20, 690, 100, 20});
    expectIntentRect(b.rect(), {130, 690, 300, 20});
    // Expanding heights fills the row's inner height; widths share the spare room equally.
    g.childForceExpandHeight = true;
    // Each child gets 415 on top of its preferred width: a becomes 515 and b 715, starting at 20 +
    // 515 + 10 = 545. Both take the inner height of 60.
    g.childForceExpandWidth = true;
    // Inner width 1240 - 10 spacing = 1230; spare 830 split in two.
    expectIntentRect(a.rect(), {20, 650, 515, 60});
    expectIntentRect(b.rect(), {545, 650, 715, 60});
    // A flexible element takes the spare room in its share; preferred size overrides.
    g.childForceExpandWidth = false;
    // The preferred 200 replaces the authored 300. a keeps 100, so 1230 - 300 = 930 is spare, and
    // b, the one flexible child, takes it: 200 + 930 = 1130.
    flex.flexibleWidth = 1;
    flex.preferredWidth = 200;
    expectIntentRect(b.rect(), {130, 650, 1130, 60});
    // Short of room the children shrink towards their minimum, never below it.
    row.anchor = AnchorPreset::TopLeft;
    // The inner width is 160, and 150 after the gap. The step from minimum to preferred is (150 -
    // 100) / (300 - 100) = 0.25, so a gets 0 + 25 and b 100 + 25.
    row.sizeDelta = {200, 80};
    flex.minWidth = 100;
    // Room 150 of 300 preferred over 100 minimum: a quarter of the way from minimum.
    expectIntentRect(a.rect(), {20, 650, 25, 60});
    expectIntentRect(b.rect(), {55, 650, 125, 60});
    // The ignored child keeps its own anchors.
    expectIntentRect(ignored.rect(), {0, 715, 5, 5});
}

TEST_F(LayoutIntentTest, ContentSizeFitterSizesFromTheContent) {
    // A wrapped text in a top-wide box: the height follows the wrapped lines.
    RectTransform& box = element(canvas, "box", AnchorPreset::TopWide, {0, 10}, {0, 1080, 0, 0});
    // The right margin of 1080 is what narrows the box to 200 on a 1280 screen, and with it the
    // width at which the text wraps.
    Text& t = text(box, "aaaa bbbb cccc dddd", 20);  // 10 px a character, 200 px wide.
    auto& fit = box.gameObject().addComponent<ContentSizeFitter>();
    fit.verticalFit = FitMode::PreferredSize;
    expectIntentRect(box.rect(), {0, 700, 200, 20});  // 19 chars (190 px) fit in one line
    t.text = "aaaa bbbb cccc dddd eeee";              // 240 px: two lines, 20 + 25
    // The box grows downwards, since its preset holds the top edge: 720 - 45 = 675.
    expectIntentRect(box.rect(), {0, 675, 200, 45});
    fit.horizontalFit = FitMode::PreferredSize;  // Unwrapped width, centred on the stretch.
    // Clearing the margins gives the box the full width to be centred in: (1280 - 240) / 2 = 520.
    // The unwrapped text is one line again, 20 high.
    box.margins = {};
    expectIntentRect(box.rect(), {520, 700, 240, 20});

    // A group's preferred size is its padding, children and spacing.
    RectTransform& col = element(canvas, "col", AnchorPreset::BottomLeft, {0, 0});
    auto& g = col.gameObject().addComponent<VerticalLayoutGroup>();
    g.padding = {4, 4, 6, 6};
    g.spacing = 3;
    auto& cf = col.gameObject().addComponent<ContentSizeFitter>();
    // The children are added afterwards and still count. The width is the widest child plus
    // padding, 4 + 100 + 4 = 108; the height is 6 + 50 + 3 + 30 + 6 = 95.
    cf.horizontalFit = cf.verticalFit = FitMode::PreferredSize;
    element(col.gameObject(), "a", {}, {100, 50});
    element(col.gameObject(), "b", {}, {60, 30});
    expectIntentRect(col.rect(), {0, 0, 108, 95});
}

TEST_F(LayoutIntentTest, TextsWrapAndBestFitInsideTheirRectangle) {
    // Expected values follow from half the font size per character and 1.25 times the size per
    // further line. In the 100 x 60 box, size 26 gives two lines, 26 + 32.5 = 58.5 high, while 27
    // would need 60.75. At the floor of 8 a 20 wide line holds five characters, so both words
    // break and four lines result, which still do not fit. The empty text takes the maximum size
    // and has no lines.
    struct Case {
        const char* label;
        const char* text;
        Vec2 box;
        bool wrap, bestFit;
        int size, min, max;
        int wantSize;
        std::size_t wantLines;
        bool wantFits;
    } cases[] = {
        {"one line fits", "Play", {100, 30}, true, false, 20, 0, 0, 20, 1, true},
        {"wraps between words", "Tick the box", {70, 80}, true, false, 20, 0, 0, 20, 2, true},
        {"too tall when wrapped", "Tick the box", {70, 40}, true, false, 20, 0, 0, 20, 2, false},
        {"no wrap spills", "Tick the box", {70, 80}, false, false, 20, 0, 0, 20, 1, false},
        {"long word breaks", "Abcdefghij", {50, 100}, true, false, 20, 0, 0, 20, 2, true},
        {"line feeds kept", "A\nB", {50, 100}, false, false, 20, 0, 0, 20, 2, true},
        {"best fit takes the max", "OK", {200, 100}, true, true, 14, 10, 40, 40, 1, true},
        {"best fit keeps one line",
         "Privacy policy",
         {100, 30},
         true,
         true,
         14,
         8,
         40,
         14,
         1,
         true},
        {"best fit wraps", "Privacy policy", {100, 60}, true, true, 14, 8, 40, 26, 2, true},
        {"best fit floor", "Privacy policy", {20, 10}, true, true, 14, 8, 40, 8, 4, false},
        {"empty text fits", "", {1, 1}, true, true, 14, 10, 40, 40, 0, true},
    };
    RectTransform& rt = element(canvas, "t");
    Text& t = text(rt, "", 14);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        t.text = c.text;
        t.wrap = c.wrap;
        t.bestFit = c.bestFit;
        t.fontSize = c.size;
        t.minFontSize = c.min;
        t.maxFontSize = c.max;
        TextFit f = fitText(t, c.box, 1);
        EXPECT_EQ(f.fontSize, c.wantSize);
        EXPECT_EQ(f.lines.size(), c.wantLines);
        EXPECT_EQ(f.fits, c.wantFits);
        // The width is checked just where a fit is expected, as text that does not fit may stick
        // out; half a unit is allowed for rounding.
        if (c.wantFits) {
            EXPECT_LE(f.size.x, c.box.x + 0.5f);
        }
    }
    // The canvas scale turns canvas sizes into pixels.
    t.text = "OK";
    t.bestFit = false;
    t.fontSize = 20;
    // At scale 1.5 the font is 20 x 1.5 = 30 pixels, so each of the two characters is 15 wide and
    // the text 30. The size comes back in pixels, not canvas units.
    TextFit f = fitText(t, {100, 100}, 1.5f);
    EXPECT_EQ(f.pixelSize, 30);
    EXPECT_NEAR(f.size.x, 30, 1e-3f);
}

TEST_F(LayoutIntentTest, WrappedLinesKeepEveryWordInOrder) {
    std::string text = "The quick brown fox\njumps over the lazy dog again and again";
    // At size 10 a character is 5 wide. "The quick brown" would be 15 characters, so the first
    // line ends after "quick".
    auto lines = wrapLines(text, 60, 10, false);  // 12 characters a line.
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(l.size(), 12u) << l;
        // A break takes the place of one space or line feed, so joining the lines with single
        // spaces must give back the full sentence, with no word lost, doubled or moved.
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, "The quick brown fox jumps over the lazy dog again and again");
    EXPECT_EQ(lines.front(), "The quick");
    // The line feed in the text ends the second line, "brown fox", and "jumps" starts a new one.
    EXPECT_EQ(lines[2], "jumps over");
}

TEST_F(LayoutIntentTest, SceneFilesAuthorTheLayoutIntent) {
    // The same settings as in the tests above, read from scene text: presets, alignments and fit
    // modes are given by name, margins and padding as named sides.
    auto roots = test::loadSceneText(world, R"({"objects": [{"name": "C", "components": [
        {"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Col", "components": [
          {"type": "RectTransform", "fields": {"anchor": "StretchFull",
             "margins": {"left": 100, "right": 100, "top": 50, "bottom": 50}}},
          {"type": "VerticalLayoutGroup", "fields": {"spacing": 10,
             "padding": {"left": 8, "right": 8, "top": 8, "bottom": 8},
             "childAlignment": "UpperCenter", "childForceExpandWidth": true}}],
         "children": [
          {"name": "Title", "components": [{"type": "RectTransform"},
             {"type": "Text", "fields": {"text": "Hello", "fontSize": 20, "bestFit": true,
                                        "minFontSize": 12, "maxFontSize": 30, "wrap": false}},
             {"type": "LayoutElement", "fields": {"preferredHeight": 40}}]},
          {"name": "Body", "components": [{"type": "RectTransform"},
             {"type": "ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}]}]}]}]})");
    // Stops the test here if the load went wrong, because the next line indexes the first root.
    ASSERT_EQ(roots.size(), 1u);
    GameObject* title = roots[0]->find("Col/Title");
    ASSERT_TRUE(title);
    // Col covers 100 to 1180 and 50 to 670; padding of 8 leaves 108 to 1172, which the title fills
    // because width is expanded. Its height is the layout element's 40 rather than the text's own,
    // so y is 662 - 40 = 622.
    expectIntentRect(title->getComponent<RectTransform>()->rect(), {108, 622, 1064, 40});
    EXPECT_TRUE(title->getComponent<Text>()->bestFit);
    EXPECT_EQ(title->getComponent<Text>()->maxFontSize, 30);
}

TEST_F(LayoutIntentTest, ScrollRectMovesTheContentWithinTheViewportAndMasksClipHits) {
    // The viewport is the lower left 200 x 100 of the screen, and the content is four times as
    // high, so 300 of it is out of view at any position.
    RectTransform& view = element(canvas, "View", AnchorPreset::BottomLeft, {200, 100});
    view.gameObject().addComponent<RectMask2D>();
    RectTransform& content = element(view.gameObject(), "Content", AnchorPreset::TopWide, {0, 400});
    content.gameObject().addComponent<Image>();
    RectTransform& last = element(content.gameObject(), "Last", AnchorPreset::BottomWide, {0, 50});
    last.gameObject().addComponent<Image>();
    RectTransform& track = element(view.gameObject(), "Track", AnchorPreset::RightTall, {10, 0});
    // The handle has no preset or place of its own here; the scroll rect gives it its rectangle
    // from the viewport, the content and the position.
    RectTransform& handle = element(track.gameObject(), "Handle");
    RectTransform& more = element(canvas, "More", AnchorPreset::Top, {100, 20});
    auto& scroll = view.gameObject().addComponent<ScrollRect>();
    scroll.content = content.gameObject().ref();
    scroll.handle = handle.gameObject().ref();
    scroll.moreBelow = more.gameObject().ref();
    world.frame();
    // A quarter of the content shows: the handle is a quarter of the track, at its top.
    expectIntentRect(handle.rect(), {190, 75, 10, 25});
    EXPECT_TRUE(more.gameObject().activeSelf());

    EXPECT_FLOAT_EQ(scroll.overflow(), 300);
    // Position 1 is the top: the content's upper edge meets the viewport's at 100, so its lower
    // edge is at 100 - 400 = -300.
    expectIntentRect(content.rect(), {0, -300, 200, 400});  // The top shows first.
    // Below the mask, the content's last row is not hit; the mask's own area is.
    EXPECT_EQ(EventSystem::raycast({100, 25}), content.gameObject().getComponent<Image>());
    // This point is above the viewport's top edge at 100.
    EXPECT_EQ(EventSystem::raycast({100, 110}), nullptr);
    // The result is the mask's rectangle, not the part of the row inside it: the row itself lies
    // at -300 to -250 and is wholly hidden.
    EXPECT_EQ(visibleArea(last.gameObject()), (Rect{0, 0, 200, 100}));

    // The steps build on each other, starting at position 1. 150 of the 300 overflow leads to 0.5,
    // 1000 is held at the end, -75 goes back a quarter, and -1000 is held at the top. The
    // content's y is -300 times the position.
    struct Step {
        float scrollBy;
        float wantPosition;
        float wantContentY;
    } steps[] = {{150, 0.5f, -150}, {1000, 0, 0}, {-75, 0.25f, -75}, {-1000, 1, -300}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.scrollBy);
        scroll.ScrollBy(st.scrollBy);
        EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition, st.wantPosition);
        EXPECT_NEAR(content.rect().y, st.wantContentY, 1e-3f);
    }
    // Scrolled to the end, the last row shows and takes hits; nothing more lies below.
    scroll.ScrollBy(1000);
    // The point that hit the content before now hits the last row, which has moved up to 0 to 50
    // and is drawn over its parent.
    EXPECT_EQ(EventSystem::raycast({100, 25}), last.gameObject().getComponent<Image>());
    expectIntentRect(handle.rect(), {190, 0, 10, 25});
    EXPECT_FALSE(more.gameObject().activeSelf());

    // The wheel over the viewport scrolls towards the end; elsewhere it does nothing.
    scroll.verticalNormalizedPosition = 1;
    // One wheel notch of -1 moves the content by 100, from -300 to -200. The pointer is queued
    // before the wheel, as its place decides whether the viewport takes the scroll.
    scroll.scrollSensitivity = 100;
    world.input().queuePointer({100, 50});
    world.input().queueScroll(-1);
    world.frame();
    EXPECT_NEAR(content.rect().y, -200, 1e-3f);
    // The pointer is now outside the 200 x 100 viewport, so the same notch must leave the content
    // at -200.
    world.input().queuePointer({500, 500});
    world.input().queueScroll(-1);
    world.frame();
    EXPECT_NEAR(content.rect().y, -200, 1e-3f);
    // Content shorter than the viewport stays at the top, the handle fills the track.
    content.sizeDelta.y = 60;
    // With 60 of content in a viewport of 100 there is no overflow to divide by or scroll through.
    // The content hangs from the top, at y = 100 - 60 = 40, whatever amount is asked for.
    scroll.ScrollBy(500);
    expectIntentRect(content.rect(), {0, 40, 200, 60});
    expectIntentRect(handle.rect(), {190, 0, 10, 100});
    EXPECT_FALSE(more.gameObject().activeSelf());
}

}  // namespace
}  // namespace fw
