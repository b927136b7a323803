// The tap command: taps by the label a person reads and at screen pixels, sent through the
// input queue and the event system as the window sends a mouse click; and the layout check
// of the screen as it is now.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "apps/fieldwork/harness/script.h"
#include "apps/fieldwork/harness/session.h"
#include "platform/core/register.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/event_system.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/rect_mask.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace fw {

// Counts the frames in which the pointer's button went down and up, as game code reads them.
class HarnessPointerProbe : public Component {
  public:
    // Each counter rises by at most one a frame, so a total of 3 means the game saw three separate
    // frames with a press or a release. `at` is stored on a press alone and keeps the position of
    // the last one.
    int downs = 0, ups = 0;
    Vec2 at;
    void onUpdate() override {
        Input& in = world().input();
        if (in.getMouseButtonDown(0)) ++downs, at = in.pointerPosition();
        if (in.getMouseButtonUp(0)) ++ups;
    }
};
FW_REGISTER(HarnessPointerProbe, "HarnessPointerProbe") {}

namespace harness {
namespace {

class TapCommandTest : public ::testing::Test {
  protected:
    World world;
    std::ostringstream report;
    // Takes the world and the report, so both must stay declared above it: members are initialised
    // in declaration order.
    Session session{world, report};
    GameObject& canvas = world.createObject("Canvas");
    HarnessPointerProbe* probe = nullptr;
    std::vector<std::string> clicked;

    TapCommandTest() {
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        world.createObject("EventSystem").addComponent<EventSystem>();
        probe = &world.createObject("Probe").addComponent<HarnessPointerProbe>();
    }

    // A button at a preset place, with a text child reading `label` (none when empty).
    GameObject& button(GameObject& parent, const std::string& name, const std::string& label,
                       AnchorPreset at, Vec2 size) {
        GameObject& b = world.createObject(name, &parent);
        auto& rt = b.addComponent<RectTransform>();
        rt.anchor = at;
        rt.sizeDelta = size;
        b.addComponent<Image>();
        // The name is captured by value, as the parameter is gone when the click comes; `clicked`
        // then holds button names in click order.
        b.addComponent<Button>().listeners.add([this, name] { clicked.push_back(name); });
        if (!label.empty()) {
            GameObject& t = world.createObject(name + "Label", &b);
            auto& trt = t.addComponent<RectTransform>();
            trt.anchor = AnchorPreset::StretchFull;
            // The text is stored with bold tags around it, while the scripts name the bare label,
            // so the match has to look past the markup.
            t.addComponent<Text>().text = "<b>" + label + "</b>";
            // The text stretches over the whole button; taken out of pointer hits, it leaves the
            // button's own Image to receive the tap.
            t.getComponent<Text>()->raycastTarget = false;
        }
        return b;
    }

    // Parses a script and runs it in the test's one session. A syntax error fails the test at
    // EXPECT_TRUE as well as returning kScriptError, so a test that expects kScriptError holds
    // only when the script parsed and the command itself was refused.
    ExitStatus run(const std::string& text) {
        ScriptSyntaxError error;
        auto script = parseScript(text, "t.fws", error);
        EXPECT_TRUE(script) << error.why;
        // Gives objects and changes made since the last run a frame before the script looks at the
        // screen.
        world.frame();
        return script ? session.run(*script) : kScriptError;
    }
};

TEST_F(TapCommandTest, TapsTheButtonThatReadsTheLabelThroughThePointer) {
    button(canvas, "PlayButton", "Play", AnchorPreset::Centre, {200, 80});
    button(canvas, "SettingsButton", "Settings", AnchorPreset::TopRight, {160, 60});
    GameObject& icon = button(canvas, "Close", "", AnchorPreset::TopLeft, {60, 60});
    icon.getComponent<Image>()->sprite = "cross";

    // "settings" differs in case from its label, and the "Close" button has no text child at all,
    // yet both must be found.
    ASSERT_EQ(run("tap \"Play\"\ntap \"settings\"\ntap \"Close\""), kPassed) << report.str();
    EXPECT_EQ(clicked, (std::vector<std::string>{"PlayButton", "SettingsButton", "Close"}));
    EXPECT_EQ(probe->downs, 3);
    EXPECT_EQ(probe->ups, 3) << "each release is sampled before the next tap";
    // The icon is 60 x 60 in the top left corner, so its centre is 30 from the left and 30 from
    // the top; on a screen 720 high, counted from the bottom, that is y = 720 - 30 = 690.
    EXPECT_EQ(probe->at, (Vec2{30, 690})) << "the icon's centre, origin bottom-left";
}

TEST_F(TapCommandTest, PixelTapsCountFromTheTopLeftAndReachWhatLiesOnTop) {
    button(canvas, "Low", "Low", AnchorPreset::TopLeft, {100, 100});
    // A later sibling covering the left 60 pixels of "Low" takes the taps there.
    GameObject& cover = button(canvas, "Cover", "Cover", AnchorPreset::TopLeft, {60, 100});
    // Edges are half open: the cover spans x 0 to 59, so x = 60 already belongs to "Low", and
    // "Low" ends at 99, so x = 100 hits no button. That tap still passes, since a pixel tap needs
    // no target.
    struct Case {
        const char* script;
        const char* want;
    } cases[] = {
        {"tap 75 50", "Low"},
        {"tap 25 50", "Cover"},
        {"tap 60 50", "Low"},
        {"tap 99 99", "Low"},
        {"tap 100 50", nullptr},
        // The centre (50, 50) is covered: the tap goes to the cover, as a finger's would.
        {"tap \"Low\"", "Cover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The world and the click list are shared by the cases, so clicks of the case before are
        // dropped first.
        clicked.clear();
        ASSERT_EQ(run(c.script), kPassed) << report.str();
        if (c.want)
            EXPECT_EQ(clicked, (std::vector<std::string>{c.want}));
        else
            EXPECT_TRUE(clicked.empty());
    }
    // A cover that lets the pointer through leaves "Low" reachable.
    cover.getComponent<Image>()->raycastTarget = false;
    clicked.clear();
    ASSERT_EQ(run("tap \"Low\""), kPassed) << report.str();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Low"}));
}

TEST_F(TapCommandTest, OnlyVisibleInteractableButtonsAreFound) {
    GameObject& hidden = button(canvas, "Hidden", "Yes", AnchorPreset::Centre, {100, 50});
    hidden.setActive(false);
    GameObject& off = button(canvas, "Off", "Maybe", AnchorPreset::Centre, {100, 50});
    off.getComponent<Button>()->interactable = false;
    GameObject& away = button(canvas, "Away", "Later", AnchorPreset::Centre, {100, 50});
    // Centred on a screen 1280 wide, the button's middle moves from x = 640 to 2640, well past the
    // right edge.
    away.getComponent<RectTransform>()->anchoredPosition = {2000, 0};
    // Inside a mask, a button scrolled out of the mask's rectangle is not visible.
    GameObject& view = world.createObject("View", &canvas);
    auto& vrt = view.addComponent<RectTransform>();
    vrt.anchor = AnchorPreset::BottomLeft;
    vrt.sizeDelta = {200, 100};
    view.addComponent<RectMask2D>();
    GameObject& below = button(view, "Below", "Below", AnchorPreset::BottomLeft, {200, 50});
    // The button is 50 high and starts at y = -60, so it ends at -10, below the mask's lower edge
    // at 0.
    below.getComponent<RectTransform>()->anchoredPosition = {0, -60};
    button(canvas, "Ok", "OK", AnchorPreset::Bottom, {100, 50});

    for (const char* label : {"Yes", "Maybe", "Later", "Below", "Nothing"}) {
        SCOPED_TRACE(label);
        // Emptied so that the two searches below read this label's message and not one left from
        // the label before.
        report.str("");
        EXPECT_EQ(run(std::string("tap \"") + label + "\""), kScriptError);
        EXPECT_NE(report.str().find("no visible button labelled"), std::string::npos)
            << report.str();
        EXPECT_NE(report.str().find("\"OK\""), std::string::npos) << "lists what can be tapped";
    }
    EXPECT_TRUE(clicked.empty());
    // On a 1280 x 720 screen the pixels run from 0 to 1279 and from 0 to 719, so 1280 and 720 are
    // the first ones outside; the last script has a word where a number belongs.
    for (const char* bad : {"tap 1280 10", "tap -1 10", "tap 10 720", "tap x 10"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run(bad), kScriptError);
    }
}

TEST_F(TapCommandTest, ExpectLayoutOkListsWhatAPersonCouldNotReachOrRead) {
    button(canvas, "PlayButton", "Play", AnchorPreset::Centre, {200, 80});
    ASSERT_EQ(run("expect layout ok"), kPassed) << report.str();
    // Blank is a later sibling, 300 x 100 at the same centre, so it hides the 200 x 80 PlayButton
    // entirely. That makes two issues: Blank was given neither text nor sprite, and PlayButton is
    // covered.
    GameObject& blank = button(canvas, "Blank", "", AnchorPreset::Centre, {300, 100});
    EXPECT_EQ(run("expect layout ok"), kExpectFailed);
    EXPECT_NE(report.str().find("2 issues"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("no label: Canvas/Blank"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("covered: Canvas/PlayButton: \"Play\" under Canvas/Blank"),
              std::string::npos)
        << report.str();
    // The check reads the screen as it stands at the run, so hiding Blank clears both issues.
    blank.setActive(false);
    EXPECT_EQ(run("expect layout ok"), kPassed);
    // An unknown word after "layout" is an error in the script, a different result from a layout
    // that fails.
    EXPECT_EQ(run("expect layout fine"), kScriptError);
}

}  // namespace
}  // namespace harness
}  // namespace fw
