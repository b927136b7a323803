// The layout check over small screens built in code: each kind of issue, and what it leaves
// alone (intended overlays, masked rows, pictures bleeding past the edges, untappable states).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ui/banner_space.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/layout.h"
#include "platform/core/ui/layout_check.h"
#include "platform/core/ui/rect_mask.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/text.h"
#include "platform/core/ui/text_metrics.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "tests/platform/core/mono_text_metrics.h"

namespace fw {
namespace {

class LayoutCheckTest : public ::testing::Test {
  protected:
    World world;
    GameObject& canvas = world.createObject("Canvas");
    LayoutCheckTest() {
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        installTextMetrics(std::make_shared<test::MonoTextMetrics>());
    }
    ~LayoutCheckTest() override { installTextMetrics(nullptr); }

    GameObject& box(GameObject& parent, const std::string& name, AnchorPreset at, Vec2 size,
                    Vec2 shift = {}) {
        GameObject& o = world.createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchor = at;
        rt.sizeDelta = size;
        rt.anchoredPosition = shift;
        return o;
    }
    GameObject& button(GameObject& parent, const std::string& name, const std::string& label,
                       AnchorPreset at, Vec2 size, Vec2 shift = {}) {
        GameObject& b = box(parent, name, at, size, shift);
        b.addComponent<Image>();
        b.addComponent<Button>();
        if (!label.empty()) {
            GameObject& t = box(b, "Label", AnchorPreset::StretchFull, {});
            auto& text = t.addComponent<Text>();
            text.text = label;
            text.raycastTarget = false;
        }
        return b;
    }
    std::vector<std::string> issues() {
        std::vector<std::string> out;
        for (const LayoutIssue& i : checkLayout(world)) out.push_back(i.kind + " " + i.path);
        return out;
    }
};

TEST_F(LayoutCheckTest, ReportsEachKindOfIssue) {
    button(canvas, "Play", "Play", AnchorPreset::Centre, {200, 80});
    button(canvas, "Blank", "", AnchorPreset::TopLeft, {80, 80});
    button(canvas, "Low", "Low", AnchorPreset::Bottom, {200, 80});
    box(canvas, "Cover", AnchorPreset::Bottom, {300, 60}).addComponent<Image>();
    button(canvas, "Edge", "Edge", AnchorPreset::Right, {200, 80}, {150, 0});
    GameObject& title = box(canvas, "Title", AnchorPreset::Top, {100, 20});
    title.addComponent<Text>().text = "A title far too long for its box";  // 14 px a character
    EXPECT_EQ(issues(), (std::vector<std::string>{
                            "no label Canvas/Blank",
                            "covered Canvas/Low",
                            "off screen Canvas/Edge",
                            "text does not fit Canvas/Title",
                        }));
}

TEST_F(LayoutCheckTest, LeavesAloneWhatAPersonCanStillReadAndReach) {
    // A modal panel over a button, marked as intended.
    button(canvas, "Behind", "Behind", AnchorPreset::Centre, {200, 80});
    GameObject& modal = box(canvas, "Modal", AnchorPreset::StretchFull, {});
    modal.getComponent<RectTransform>()->intendedOverlay = true;
    modal.addComponent<Image>();
    button(modal, "Close", "Close", AnchorPreset::TopRight, {80, 80});
    // A row scrolled out of its mask, a picture bleeding past the screen's edges.
    GameObject& view = box(modal, "View", AnchorPreset::BottomLeft, {300, 100});
    view.addComponent<RectMask2D>();
    button(view, "Hidden", "Hidden", AnchorPreset::BottomLeft, {300, 50}, {0, -80});
    box(modal, "Splash", AnchorPreset::Centre, {2000, 900}).addComponent<Image>();
    // A disabled button may be covered; an inactive or see-through one is not looked at.
    GameObject& off = button(modal, "Off", "Off", AnchorPreset::Bottom, {100, 50});
    off.getComponent<Button>()->interactable = false;
    GameObject& gone = button(canvas, "Gone", "", AnchorPreset::Bottom, {100, 50});
    gone.setActive(false);
    EXPECT_EQ(issues(), std::vector<std::string>{"covered Canvas/Modal/Close"})
        << "the splash, drawn later, covers the close button: only that is reported";
}

TEST_F(LayoutCheckTest, KeepsControlsOutOfTheBannerStripWhileABannerIsPlaced) {
    world.device().setScreenSize(1280, 720);  // 2 px a dp: the strip is the bottom 100 px.
    GameObject& panel = box(canvas, "Panel", AnchorPreset::StretchFull, {});
    GameObject& play = button(panel, "Play", "Play", AnchorPreset::Bottom, {300, 90}, {0, 20});
    button(panel, "Back", "Back", AnchorPreset::BottomLeft, {170, 64}, {0, 101});
    EXPECT_EQ(issues(), std::vector<std::string>{}) << "no banner host: no strip";

    GameObject& host = world.createObject("BannerHost");
    host.setTag(std::string(kBannerHostTag));
    EXPECT_FLOAT_EQ(bannerStripPixels(world), 100);
    EXPECT_EQ(issues(), std::vector<std::string>{"under the banner Canvas/Panel/Play"})
        << "Back starts a pixel above the strip";

    // The panel's banner space lifts what sits on its bottom edge above the strip at every
    // screen size, while the panel itself (its dim) still covers the whole screen.
    panel.addComponent<BannerSpace>();
    for (auto [w, h] : {std::pair{1280, 720}, {2400, 1080}, {1024, 768}, {720, 1280}}) {
        world.device().setScreenSize(w, h);
        world.runFor(0.05);
        EXPECT_EQ(issues(), std::vector<std::string>{}) << w << "x" << h;
        Rect whole = panel.getComponent<RectTransform>()->rect();
        EXPECT_FLOAT_EQ(whole.y, 0) << w << "x" << h;
        EXPECT_FLOAT_EQ(whole.height, float(h)) << w << "x" << h;
        EXPECT_FLOAT_EQ(play.getComponent<RectTransform>()->rect().y,
                        bannerStripPixels(world) + 20 * canvasScaleOf(play))
            << w << "x" << h;
    }

    host.setActive(false);
    EXPECT_FLOAT_EQ(bannerStripPixels(world), 0) << "an inactive host places no banner";
}

}  // namespace
}  // namespace fw
