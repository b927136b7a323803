/*
 * Builds small UI trees in a bare world and checks how canvas groups, buttons, sliders, scrollbars
 * and the event system behave, mostly without running frames. Controls reach their targets through
 * bindings that name an operation; a recorder component registers two such operations and appends
 * what it receives to one shared list. The tests compare that list with the expected calls, so
 * both order and number count. The list outlives a single test, and the fixture's constructor
 * clears it before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/register.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/canvas_group.h"
#include "platform/core/ui/event_system.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/ui/slider.h"
#include "platform/core/world.h"

namespace fw {
namespace {

std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

// The target of the bindings. It puts its object's name in front of each entry, so a test can tell
// which of several targets was called and in what order.
class UiCallRecorder : public Component {
  public:
    void hit(std::string tag) { calls().push_back(gameObject().name() + ":" + tag); }
    // std::to_string writes six decimals, so 3 is recorded as "A=3.000000"; tests build the
    // expected text with the same function.
    void got(float v) { calls().push_back(gameObject().name() + "=" + std::to_string(v)); }
};

// Bindings look operations up by these strings, so they must match the names the tests pass to
// to().
FW_REGISTER(UiCallRecorder, "UiCallRecorder") {
    r.op("hit", &UiCallRecorder::hit);
    r.op("got", &UiCallRecorder::got);
}

class UiControlsTest : public ::testing::Test {
  protected:
    // The world must stay declared before the two references, which are initialised from it in
    // declaration order.
    World world;
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B");
    UiControlsTest() {
        calls().clear();
        a.addComponent<UiCallRecorder>();
        b.addComponent<UiCallRecorder>();
    }
    Binding to(GameObject& target, const char* op, Value arg = {}) {
        return {target.ref(), "", op, std::move(arg)};
    }
};

TEST_F(UiControlsTest, CanvasGroupsCombineUpTheHierarchy) {
    GameObject& root = world.createObject("Root");
    GameObject& mid = world.createObject("Mid", &root);
    GameObject& leaf = world.createObject("Leaf", &mid);
    auto& g1 = root.addComponent<CanvasGroup>();
    auto& g2 = mid.addComponent<CanvasGroup>();
    g1.alpha = 0.5f;
    g2.alpha = 0.5f;
    EXPECT_FLOAT_EQ(CanvasGroup::alphaAt(leaf), 0.25f);
    EXPECT_TRUE(CanvasGroup::interactableAt(leaf));

    // Turning the flags off on the outermost group is enough to block the leaf, although the
    // middle group still allows both.
    g1.interactable = false;
    g1.blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::interactableAt(leaf));
    EXPECT_FALSE(CanvasGroup::blocksRaycastsAt(leaf));

    // A group that ignores its parents stops the walk; a disabled group does not count.
    g2.ignoreParentGroups = true;
    // The middle group's own 0.5 is left, and the root's alpha and blocked state no longer reach
    // the leaf.
    EXPECT_FLOAT_EQ(CanvasGroup::alphaAt(leaf), 0.5f);
    EXPECT_TRUE(CanvasGroup::interactableAt(leaf));
    g2.ignoreParentGroups = false;
    // With the middle group skipped, the walk goes on to the root: its 0.5 stands alone and its
    // blocked state applies again.
    g2.setEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::alphaAt(leaf), 0.5f);
    EXPECT_FALSE(CanvasGroup::interactableAt(leaf));
    EXPECT_FLOAT_EQ(CanvasGroup::alphaAt(root), 0.5f);
}

TEST_F(UiControlsTest, ClickFiresBindingsInOrderThenListeners) {
    GameObject& o = world.createObject("Button");
    auto& button = o.addComponent<Button>();
    // The targets alternate between b and a, so calls grouped by target or sorted by name would
    // fail the comparison.
    button.onClick = {to(b, "hit", "first"), to(a, "hit", "second"), to(b, "hit", "third")};
    // Declared before the listener because the lambda captures it by reference and reads the id at
    // click time. The listener removes itself while listeners are being called, and the next one
    // must still get its turn.
    std::uint64_t once = 0;
    once = button.listeners.add([&] {
        calls().push_back("listener once");
        button.listeners.remove(once);
    });
    button.listeners.add([&] { calls().push_back("listener"); });

    EXPECT_TRUE(button.click());
    EXPECT_EQ(calls(), (std::vector<std::string>{"B:first", "A:second", "B:third", "listener once",
                                                 "listener"}));
    calls().clear();
    // A click by operation name takes the same path as a direct one; the one-time listener is gone
    // by now.
    EXPECT_TRUE(o.getComponent<Button>()->call("click"));
    EXPECT_EQ(calls(), (std::vector<std::string>{"B:first", "A:second", "B:third", "listener"}));
}

TEST_F(UiControlsTest, ClickDoesNothingWhenTheButtonCannotBePressed) {
    GameObject& panel = world.createObject("Panel");
    GameObject& o = world.createObject("Button", &panel);
    auto& button = o.addComponent<Button>();
    button.onClick = {to(a, "hit", "x")};
    int heard = 0;
    button.listeners.add([&] { ++heard; });
    auto& group = panel.addComponent<CanvasGroup>();

    // Each case turns off exactly one of the four conditions, so each is shown to block the click
    // by itself.
    struct Case {
        const char* label;
        bool interactable, groupInteractable, enabled, active;
    } cases[] = {
        {"not interactable", false, true, true, true},
        {"blocked by group", true, false, true, true},
        {"disabled", true, true, false, true},
        {"inactive parent", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        button.interactable = c.interactable;
        group.interactable = c.groupInteractable;
        button.setEnabled(c.enabled);
        panel.setActive(c.active);
        EXPECT_FALSE(button.isInteractable());
        EXPECT_FALSE(button.click());
    }
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(heard, 0);
    // With everything switched back on the same button works, and one call heard shows that the
    // refused clicks were not saved up.
    button.interactable = group.interactable = true;
    button.setEnabled(true);
    panel.setActive(true);
    EXPECT_TRUE(button.click());
    EXPECT_EQ(heard, 1);
}

TEST_F(UiControlsTest, SliderKeepsItsValueInRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, want;
    } cases[] = {
        {0, 1, false, 1.5f, 1}, {0, 1, false, -1, 0},    {0, 1, false, 0.25f, 0.25f},
        {0, 10, true, 3.4f, 3}, {0, 10, true, 3.6f, 4},  {0, 10, true, 11, 10},
        {-5, 5, false, -7, -5}, {0, 100, false, 50, 50},
    };
    GameObject& o = world.createObject("Slider");
    auto& s = o.addComponent<Slider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // The range and rounding are set before the value, since they decide what the slider
        // reports: with whole numbers 3.6 gives 4, and 11 is held at the maximum of 10.
        s.minValue = c.min;
        s.maxValue = c.max;
        s.wholeNumbers = c.whole;
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.want);
    }
    // The registered field reads the constrained value too, whatever was written raw.
    s.minValue = 0;
    s.maxValue = 1;
    s.wholeNumbers = false;
    const FieldInfo* f = s.typeInfo().field("value");
    ASSERT_NE(f, nullptr);
    // The write of 7 succeeds although the maximum is 1, and reads back as 1. The raw number is
    // kept: once the maximum is 10, the slider reads 7 without being set again.
    ASSERT_TRUE(f->set(s, Value(7.0)));
    EXPECT_EQ(f->get(s), Value(1.0));
    s.maxValue = 10;
    EXPECT_FLOAT_EQ(s.value(), 7);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.7f);
}

TEST_F(UiControlsTest, SliderNotifiesOnlyWhenTheValueChanges) {
    GameObject& o = world.createObject("Slider");
    auto& s = o.addComponent<Slider>();
    s.maxValue = 10;
    s.wholeNumbers = true;
    // No argument is given here, so the operation receives the slider's new value instead.
    s.onValueChanged = {to(a, "got")};
    std::vector<float> heard;
    s.listeners.add([&](float v) { heard.push_back(v); });

    // 3.2 rounds to 3 and notifies, 20 is held at 10 and notifies. The silent change to 5 reaches
    // neither the binding nor the listener.
    s.setValue(3.2f);
    s.setValue(2.9f);  // Rounds to the same 3.
    s.setValue(20);
    s.setValueWithoutNotify(5);
    EXPECT_EQ(calls(), (std::vector<std::string>{"A=" + std::to_string(3.0f),
                                                 "A=" + std::to_string(10.0f)}));
    EXPECT_EQ(heard, (std::vector<float>{3, 10}));
    EXPECT_FLOAT_EQ(s.value(), 5);
}

TEST_F(UiControlsTest, ScrollbarSnapsToSteps) {
    auto& bar = world.createObject("Bar").addComponent<Scrollbar>();
    bar.setValue(1.4f);
    EXPECT_FLOAT_EQ(bar.value(), 1);
    // Five steps include both ends, so they lie 0.25 apart: 0.3 x 4 = 1.2 rounds to step 1, and
    // 0.4 x 4 = 1.6 rounds to step 2, which is 0.5.
    bar.numberOfSteps = 5;
    bar.setValue(0.3f);
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    bar.setValue(0.4f);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
}

TEST_F(UiControlsTest, EventSystemIsFoundAgainAfterRemoval) {
    EXPECT_EQ(EventSystem::current(), nullptr);
    auto& first = world.createObject("ES1").addComponent<EventSystem>();
    auto& second = world.createObject("ES2").addComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), &first);
    first.setSelectedGameObject(a.ref());
    EXPECT_EQ(first.currentSelectedGameObject.get(), &a);
    // The current system must not stay cached after this: the second one takes over, and once that
    // is inactive too there is none.
    world.destroy(first.gameObject());
    world.frame();
    EXPECT_EQ(EventSystem::current(), &second);
    second.gameObject().setActive(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(UiControlsTest, PointerClickHitsTheTopmostTargetAndItsButton) {
    auto& es = world.createObject("EventSystem").addComponent<EventSystem>();
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>();
    auto makeButton = [&](const char* name, GameObject& parent, Rect at) -> GameObject& {
        GameObject& o = world.createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        // With anchors and pivot at the parent's lower left corner, the given position and size
        // are the button's rectangle in screen pixels.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {at.x, at.y};
        rt.sizeDelta = {at.width, at.height};
        o.addComponent<Image>();
        o.addComponent<Button>().onClick = {to(a, "hit", name)};
        return o;
    };
    GameObject& under = makeButton("Under", canvas, {0, 0, 200, 200});
    // Added later under the same parent, so it is drawn over the first button and is tried first
    // where they overlap.
    GameObject& over = makeButton("Over", canvas, {50, 50, 50, 50});
    GameObject& label = world.createObject("Label", &over);
    label.addComponent<RectTransform>();  // Centred 100 x 100 around Over's centre.
    label.addComponent<Image>();

    // The selection is the object that was hit, here the label, and not the parent whose button
    // handled the click.
    EXPECT_TRUE(es.pointerClick({60, 60}));  // The label lies on top; its parent's button fires.
    EXPECT_EQ(es.currentSelectedGameObject.get(), &label);
    EXPECT_TRUE(es.pointerClick({10, 10}));
    // Both things on top now let the pointer through, so the same point reaches the lower button.
    label.getComponent<Image>()->raycastTarget = false;
    over.addComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_TRUE(es.pointerClick({60, 60}));
    // A click that hits nothing returns false and leaves the selection where it was, on the lower
    // button.
    EXPECT_FALSE(es.pointerClick({500, 500}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"A:Over", "A:Under", "A:Under"}));
    EXPECT_EQ(es.currentSelectedGameObject.get(), &under);
}

}  // namespace
}  // namespace fw
