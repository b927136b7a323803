/*
 * Checks the HUD hints that point the player to a button. StartBlinking turns off the button's
 * animator, enables its GrowAndShrink pulse and shows the arrow at the given position;
 * StopBlinking undoes this and puts the scale back to 1. ButtonCLicked does the same stop for the
 * button selected in the event system. One DetectionMine at a time is registered as m_instance.
 */
#include "gameplay/guidance/detection_mine.h"

#include <algorithm>
#include <string>

#include "gameplay/guidance/grow_and_shrink.h"
#include "platform/core/anim/animator.h"
#include "platform/core/ui/canvas.h"
#include "platform/core/ui/event_system.h"
#include "platform/core/ui/rect_transform.h"
#include "tests/gameplay/guidance/guidance_fixture.h"

namespace guidance_test {
namespace {

using fw::Vec3;

class DetectionMineTest : public GuidanceTest {
  protected:
    // A HUD button with its own animator and a disabled pulse of `speed` per second.
    fw::GameObject& button(const std::string& name, float speed) {
        fw::GameObject& b = inactiveObject(name);
        b.addComponent<fw::Animator>();
        auto& g = b.addComponent<GrowAndShrink>();
        g.approachSpeed = speed;
        // Disabled before the button becomes active, so it does not pulse until StartBlinking
        // enables it.
        g.setEnabled(false);
        b.setActive(true);
        return b;
    }
    // A mine with the machine and mount buttons, their arrow positions and its arrow; started.
    DetectionMine& mine(float speed = 0.6f) {
        // Stays inactive while its lists are filled, so the component wakes with all its
        // references in place.
        fw::GameObject& o = inactiveObject("Mine");
        auto& m = o.addComponent<DetectionMine>();
        // Buttons and Arrow_Pos entries pair up by index: 0 is the machine button, 1 the mount
        // button.
        m.m_Buttons = {&button("MachineButton", speed), &button("MountButton", speed)};
        fw::GameObject& p0 = world.createObject("Pos0");
        p0.transform().setPosition({300, 40, 0});
        fw::GameObject& p1 = world.createObject("Pos1");
        p1.transform().setPosition({500, 60, 0});
        m.Arrow_Pos = {&p0, &p1};
        m.ArrowSelf = &world.createObject("PointingArrow");
        o.setActive(true);
        world.frame();
        return m;
    }
    // The component is not checked for, so this suits only objects made by button().
    static GrowAndShrink& pulse(const fw::ObjectRef& b) {
        return *b->getComponent<GrowAndShrink>();
    }
    static fw::Animator& animator(const fw::ObjectRef& b) {
        return *b->getComponent<fw::Animator>();
    }
};

// A later mine neither replaces the registered one nor clears it when disabled. Only when the
// first is deactivated does m_instance become empty.
TEST_F(DetectionMineTest, RegistersTheFirstOneOnlyAndHidesItsArrow) {
    DetectionMine& first = mine();
    EXPECT_FALSE(first.ArrowSelf->activeSelf());
    EXPECT_EQ(DetectionMine::m_instance.get(), &first);
    DetectionMine& second = mine();
    EXPECT_EQ(DetectionMine::m_instance.get(), &first);
    second.setEnabled(false);
    EXPECT_EQ(DetectionMine::m_instance.get(), &first);
    first.gameObject().setActive(false);
    EXPECT_FALSE(DetectionMine::m_instance);
}

TEST_F(DetectionMineTest, BlinkingPulsesTheButtonAndPutsTheArrowAtItsPosition) {
    DetectionMine& m = mine();
    const fw::ObjectRef mount = m.m_Buttons[1];
    m.StartBlinking(mount, m.Arrow_Pos[1]);
    EXPECT_FALSE(animator(mount).enabled());
    EXPECT_EQ(m.m_Effect.get(), &pulse(mount));
    EXPECT_TRUE(pulse(mount).enabled());
    EXPECT_TRUE(m.ArrowSelf->activeSelf());
    EXPECT_EQ(m.ArrowSelf->transform().position(), (Vec3{500, 60, 0}));
    EXPECT_FALSE(pulse(m.m_Buttons[0]).enabled());

    // The scale grows from 1 at 0.6 per second, so one second gives about 1.6; the tolerance
    // allows for a few frames of 0.01 each.
    runGame(1);
    const float grown = mount->transform().localScale().x;
    EXPECT_NEAR(grown, 1.6f, 0.03f);
    EXPECT_EQ(mount->transform().localScale(), (Vec3{grown, grown, grown}));
    EXPECT_EQ(m.m_Buttons[0]->transform().localScale(), (Vec3{1, 1, 1}));

    m.StopBlinking(mount);
    EXPECT_FALSE(pulse(mount).enabled());
    EXPECT_TRUE(animator(mount).enabled());
    EXPECT_FALSE(m.ArrowSelf->activeSelf());
    // The scale returns to 1 within the call, whatever point the pulse had reached.
    EXPECT_EQ(mount->transform().localScale(), (Vec3{1, 1, 1}));
}

// On a HUD the arrow is a UI element: it is drawn centred on the marker's rectangle, wherever
// the marker is anchored and whatever the arrow's own authored anchors and pivot.
TEST_F(DetectionMineTest, AUiArrowIsLaidOutOnItsMarker) {
    fw::GameObject& hud = world.createObject("HUD");
    hud.addComponent<fw::Canvas>();
    // Both anchors share one point, so sizeDelta is the size of the rectangle itself.
    auto rect = [](fw::GameObject& o, fw::Vec2 anchor, fw::Vec2 pivot, fw::Vec2 at, fw::Vec2 size) {
        auto& r = o.addComponent<fw::RectTransform>();
        r.anchorMin = r.anchorMax = anchor;
        r.pivot = pivot;
        r.anchoredPosition = at;
        r.sizeDelta = size;
        return &r;
    };
    fw::GameObject& guidance = world.createObject("Guidance", &hud);
    // Moving anchorMax to the far corner stretches this parent over the whole HUD.
    rect(guidance, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0})->anchorMax = {1, 1};
    fw::GameObject& machinePos = world.createObject("MachineArrowPos", &hud);
    fw::RectTransform* marker = rect(machinePos, {1, 0}, {0.5f, 0.5f}, {-160, 230}, {10, 10});
    fw::GameObject& topPos = world.createObject("TopPos", &hud);
    // With its pivot at a corner, the centre lies 15 units right of and 15 below the anchored
    // position, so copying the position alone would miss it.
    fw::RectTransform* top = rect(topPos, {0.5f, 1}, {0, 1}, {-40, -20}, {30, 30});
    DetectionMine& m = mine();
    // Replaces the plain arrow made by mine() with one that has a rectangle.
    m.ArrowSelf = &world.createObject("PointerArrow", &guidance);
    fw::RectTransform* arrow = rect(*m.ArrowSelf, {0, 0}, {0.5f, 0.5f}, {0, 0}, {60, 60});
    for (fw::RectTransform* at : {marker, top}) {
        m.StartBlinking(m.m_Buttons[0], &at->gameObject());
        EXPECT_NEAR(arrow->rect().center().x, at->rect().center().x, 1e-3)
            << at->gameObject().name();
        EXPECT_NEAR(arrow->rect().center().y, at->rect().center().y, 1e-3)
            << at->gameObject().name();
        // Only the position may change; the arrow keeps its own size.
        EXPECT_NEAR(arrow->rect().width, 60, 1e-3);
    }
    // With the arrow's own pivot at a corner, its 60 unit size shifts the centre by 30 each way,
    // which the placement has to make up for.
    arrow->pivot = {0, 1};
    m.StartBlinking(m.m_Buttons[0], &machinePos);
    EXPECT_NEAR(arrow->rect().center().x, marker->rect().center().x, 1e-3);
    EXPECT_NEAR(arrow->rect().center().y, marker->rect().center().y, 1e-3);
}

TEST_F(DetectionMineTest, StoppedAtTheTopOfAPulseTheButtonStaysAtScaleOne) {
    // At 4 per second the pulse climbs from 1 to 2 in a quarter of a second, about 15 frames, well
    // inside the limit of 120.
    DetectionMine& m = mine(4.0f);
    const fw::ObjectRef machine = m.m_Buttons[0];
    m.StartBlinking(machine, m.Arrow_Pos[0]);
    GrowAndShrink& g = pulse(machine);
    for (int i = 0; i < 120 && g.currentRatio != g.growthBound; ++i) world.frame();
    // An exact comparison works because the ratio stops on the bound and does not overshoot it.
    ASSERT_EQ(g.currentRatio, 2.0f);
    EXPECT_EQ(machine->transform().localScale(), (Vec3{2, 2, 2}));
    m.StopBlinking(machine);
    EXPECT_EQ(machine->transform().localScale(), (Vec3{1, 1, 1}));
    // A second of further frames shows that nothing writes the pulse's scale back after the stop.
    runGame(1);
    EXPECT_EQ(machine->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(DetectionMineTest, PulseSwingsBetweenItsBoundsAtItsSpeedUntilToldToStop) {
    DetectionMine& m = mine(1.5f);
    const fw::ObjectRef b = m.m_Buttons[0];
    m.StartBlinking(b, m.Arrow_Pos[0]);
    GrowAndShrink& g = pulse(b);
    float low = g.currentRatio, high = g.currentRatio, last = g.currentRatio, biggestStep = 0;
    // A full swing from 0.5 to 2 and back covers 3.0, or two seconds at 1.5 per second, so ten
    // seconds reach both bounds several times.
    for (int i = 0; i < 600; ++i) {
        world.frame();
        low = std::min(low, g.currentRatio);
        high = std::max(high, g.currentRatio);
        biggestStep = std::max(biggestStep, std::abs(g.currentRatio - last));
        last = g.currentRatio;
    }
    EXPECT_EQ(high, 2.0f);
    EXPECT_EQ(low, 0.5f);
    // One frame of a sixtieth of a second may move the ratio by 0.025 at most; the small extra
    // covers rounding.
    EXPECT_LE(biggestStep, 1.5f / 60 + 1e-5f);

    g.keepGoing = false;
    // The frame after clearing the flag may still finish a step, so the resting value is read only
    // now.
    world.frame();
    const float stopped = g.currentRatio;
    runGame(0.5);
    EXPECT_EQ(g.currentRatio, stopped);
}

TEST_F(DetectionMineTest, ClickLogsTheSelectedButtonAndStopsItsPulse) {
    DetectionMine& m = mine();
    auto& events = world.createObject("EventSystem").addComponent<fw::EventSystem>();
    const fw::ObjectRef machine = m.m_Buttons[0];
    m.StartBlinking(machine, m.Arrow_Pos[0]);
    runGame(0.5);
    // ButtonCLicked takes no argument and finds its button through this selection.
    events.setSelectedGameObject(machine);
    const std::size_t before = world.log().lines().size();
    m.ButtonCLicked();
    // Exactly one line is expected, so the last line must be the button's name.
    ASSERT_EQ(world.log().lines().size(), before + 1);
    EXPECT_EQ(world.log().lines().back().text, "MachineButton");
    EXPECT_FALSE(pulse(machine).enabled());
    EXPECT_EQ(machine->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(DetectionMineTest, InfoPanelOpensAndCloses) {
    DetectionMine& m = mine();
    auto& info = world.createObject("Info").addComponent<fw::Animator>();
    // The parameter is declared by hand so that the animator has an "Animate" flag to set and
    // read.
    info.parameters = {{"Animate", fw::AnimatorParameterType::Bool}};
    m.Info = &info;
    m.OnInfoClick();
    EXPECT_TRUE(info.GetBool("Animate"));
    m.OnInfoClickexit();
    EXPECT_FALSE(info.GetBool("Animate"));
}

}  // namespace
}  // namespace guidance_test
