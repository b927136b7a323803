// The native dialog in the window: its layout on landscape and portrait screens, and the
// player's gestures (a tap on either button, a tap beside them, Esc) as answers.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/util/debug_log.h"
#include "platform/device/device.h"
#include "platform/dialog/dialog_plugin.h"
#include "platform/input/input.h"
#include "platform/window/dialog_view.h"
#include "platform/window/input_bridge.h"
#include "tests/platform/window/key_events.h"
#include "tests/platform/window/window_fixture.h"

namespace fw::window {
namespace {

// The half pixel of slack applies to the right and bottom edges only and absorbs float rounding
// where a part ends flush with its container. A rect with no width or height fails, so a collapsed
// part can't pass as fitting.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.width > 0 && inner.height > 0 &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// The comparisons are strict, so two rects that merely share an edge don't count as overlapping.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(DialogLayoutTest, EveryPartInsideTheCardAndTheCardOnScreen) {
    struct Size {
        int w, h;
    };
    for (Size s : {Size{1280, 720}, Size{2400, 1080}, Size{800, 480}, Size{720, 1280}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        DialogLayout l = dialogLayout(s.w, s.h);
        EXPECT_TRUE(inside(l.card, {0, 0, float(s.w), float(s.h)}));
        for (const Rect& part : {l.title, l.message, l.noButton, l.yesButton})
            EXPECT_TRUE(inside(part, l.card));
        EXPECT_FALSE(overlap(l.noButton, l.yesButton));
        EXPECT_FALSE(overlap(l.message, l.yesButton));
        EXPECT_LT(l.noButton.x, l.yesButton.x);  // Negative first, as Android orders them.
    }
}

class DialogGestureTest : public ::testing::Test {
  protected:
    DialogGestureTest() {
        // At a scale of 1 and a target the size passed to dialogLayout, the centres of the
        // layout's rects can be sent as mouse coordinates unchanged.
        bridge.setTarget({1, 1}, {float(kWidth), float(kHeight)});
        dialog::plugin(world).setDefault(std::nullopt, 0);
        Component& owner = world.createObject("Owner").addComponent<DebugLog>();
        dialog::plugin(world).subscribe(Ref<Component>(&owner), [this](dialog::MessageState s) {
            reports.push_back(std::string(dialog::stateName(s)));
        });
    }

    // Press and release land on the same point with no frame between them, as a quick tap does.
    void click(Vec2 at) {
        SDL_Event e{};
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(at.x);
        e.button.y = int(at.y);
        e.type = SDL_MOUSEBUTTONDOWN;
        bridge.handle(world, e);
        e.type = SDL_MOUSEBUTTONUP;
        bridge.handle(world, e);
    }
    void escape() { tapKey(bridge, world, SDLK_ESCAPE); }

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    World world;
    InputBridge bridge;
    std::vector<std::string> reports;
};

TEST_F(DialogGestureTest, ButtonsAndEscAnswerATapBesideThemDoesNot) {
    DialogLayout l = dialogLayout(kWidth, kHeight);
    struct Case {
        const char* name;
        std::optional<Vec2> tap;  // None: Esc.
        std::vector<std::string> reports;
        bool opened;
    };
    // Esc has its own state, CLOSED, distinct from the negative button's Cancel, and only the
    // positive button opens the link. The two taps that answer nothing expect an empty list.
    const Case cases[] = {
        {"positive button", l.yesButton.center(), {"OK"}, true},
        {"negative button", l.noButton.center(), {"Cancel"}, false},
        {"Esc", std::nullopt, {"CLOSED"}, false},
        {"beside the card", Vec2{5, 5}, {}, false},
        {"on the text", l.message.center(), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reports and opened links outlast a case. Without clearing both, the second case would
        // still see OK and one link from the first.
        reports.clear();
        world.device().clearOpenedUrls();
        dialog::plugin(world).showDialog("Title", "Text", "Ok", "Cancel", "https://a.example/x");
        ASSERT_TRUE(dialogUp(world));
        if (c.tap)
            click(*c.tap);
        else
            escape();
        world.runFrames(2);
        EXPECT_EQ(reports, c.reports);
        // An empty list of expected reports also means the dialog must still be up, so one field
        // covers both outcomes.
        EXPECT_EQ(dialogUp(world), c.reports.empty());
        EXPECT_EQ(world.device().openedUrls().size(), c.opened ? 1u : 0u);
        world.frame();
        EXPECT_FALSE(world.input().getKey("escape"));  // The dialog takes Esc.
        // A case that left the dialog up is answered here, so that the next one starts without it.
        // The report this causes is dropped by the clear at the top of the loop.
        if (dialogUp(world)) dialog::plugin(world).answer(dialog::Answer::Cancel);
        world.runFrames(2);
    }
}

}  // namespace
}  // namespace fw::window
