/*
 * Feeds hand-built SDL events to an InputBridge and checks what the world's input and its UI make
 * of them. The key-name and coordinate conversions are tested on their own first; the rest share a
 * fixture with one button on an overlay canvas. Button taps and the overlay toggle take effect
 * inside handle(), while keys, axes, the wheel and touches are read from the world's input after a
 * frame has run. Events count y from the top of the window and the input counts it from the
 * bottom, so the expected positions are flipped.
 */
#include "platform/window/input_bridge.h"

#include <gtest/gtest.h>

#include "platform/core/ui/button.h"
#include "platform/core/ui/event_system.h"
#include "platform/core/ui/image.h"
#include "platform/input/input.h"
#include "tests/platform/window/key_events.h"
#include "tests/platform/window/window_fixture.h"

namespace fw::window {
namespace {

// A key the engine has no name for, such as Caps Lock, gives an empty string.
TEST(InputBridgeTest, KeysGetTheEngineNames) {
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_SPACE, "space"},
        {SDLK_LEFT, "left"},
        {SDLK_UP, "up"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_TAB, "tab"},
        {SDLK_m, "m"},
        {SDLK_w, "w"},
        {SDLK_7, "7"},
        {SDLK_F3, "f3"},
        {SDLK_F12, "f12"},
        {SDLK_LSHIFT, "left shift"},
        {SDLK_RETURN, "return"},
        {SDLK_CAPSLOCK, ""},
    };
    for (auto [key, name] : cases) EXPECT_EQ(keyName(key), name) << SDL_GetKeyName(key);
    // SDL numbers the middle button before the right one, while the engine has right as 1 and
    // middle as 2, so the mapping is more than a subtraction. Other buttons give -1.
    EXPECT_EQ(pointerButton(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(pointerButton(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(pointerButton(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(pointerButton(SDL_BUTTON_X1), -1);
}

// The point is scaled to pixels first and then flipped against the target's height in pixels. In
// the HiDPI case y goes 100 * 2 = 200, then 1440 - 200 = 1240; flipping before scaling would give
// a different result.
TEST(InputBridgeTest, PointerOriginIsTheBottomLeftInTargetPixels) {
    EXPECT_EQ(toPointer(0, 0, {1, 1}, 720), (Vec2{0, 720}));
    EXPECT_EQ(toPointer(100, 700, {1, 1}, 720), (Vec2{100, 20}));
    EXPECT_EQ(toPointer(50, 100, {2, 2}, 1440), (Vec2{100, 1240})) << "HiDPI: two pixels a point";
}

// Takes x and y as SDL reports them, with y counted down from the top.
SDL_Event mouseButton(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

class BridgeTest : public ::testing::Test {
  protected:
    BridgeTest() {
        // With this target the button set up below spans x 0 to 640 and, in event coordinates, y
        // 360 to 720.
        bridge.setTarget({1, 1}, {1280, 720});
        GameObject& canvas = test::overlayCanvas(world);
        // A button over the bottom-left quarter of the screen.
        GameObject& play = test::uiElement(world, "Play", canvas, {0, 0}, {0.5f, 0.5f});
        play.addComponent<Image>();
        button = &play.addComponent<Button>();
        button->listeners.add([this] { ++clicks; });
    }

    World world;
    InputBridge bridge;
    Button* button = nullptr;
    int clicks = 0;
};

// Both keys go down before a single frame and both must register. Left is never released, so it is
// still held after M comes up.
TEST_F(BridgeTest, KeysReachTheInputQueueAndMPressesMount) {
    bridge.handle(world, keyEvent(SDLK_LEFT, true));
    bridge.handle(world, keyEvent(SDLK_m, true));
    world.frame();
    EXPECT_TRUE(world.input().getKeyDown("left"));
    EXPECT_EQ(world.input().getAxis("Horizontal"), -1);
    EXPECT_TRUE(world.input().getButtonDown("Mount"));
    bridge.handle(world, keyEvent(SDLK_m, false));
    world.frame();
    EXPECT_TRUE(world.input().getButtonUp("Mount"));
    EXPECT_TRUE(world.input().getKey("left"));
}

TEST_F(BridgeTest, KeyRepeatsAreNotNewPresses) {
    SDL_Event repeat = keyEvent(SDLK_SPACE, true);
    // SDL marks the key-down events it sends while a key is held with this flag. The second frame
    // must see the key as held but not as newly pressed.
    repeat.key.repeat = 1;
    bridge.handle(world, keyEvent(SDLK_SPACE, true));
    world.frame();
    bridge.handle(world, repeat);
    world.frame();
    EXPECT_FALSE(world.input().getKeyDown("space"));
    EXPECT_TRUE(world.input().getKey("space"));
}

// The pointer may move between press and release as long as both land on the button. The tap fires
// in handle(), before the next frame, and the press stays visible to that frame although the
// release has already arrived. The release at (110, 610) reads as 720 - 610 = 110 from the bottom.
TEST_F(BridgeTest, AClickOnAButtonTapsIt) {
    world.frame();
    bridge.handle(world, mouseButton(100, 600, true));
    EXPECT_EQ(bridge.pointer().pressed, button->gameObject().ref());
    bridge.handle(world, mouseButton(110, 610, false));
    EXPECT_EQ(clicks, 1);
    world.frame();
    EXPECT_TRUE(world.input().getMouseButtonDown(0));
    EXPECT_EQ(world.input().pointerPosition(), (Vec2{110, 110}));
}

// With an EventSystem in the world the click must count once, not twice, and must also leave the
// button selected.
TEST_F(BridgeTest, AClickGoesThroughTheEventSystemWhenThereIsOne) {
    GameObject& es = world.createObject("EventSystem");
    auto& events = es.addComponent<EventSystem>();
    world.frame();
    bridge.handle(world, mouseButton(100, 600, true));
    bridge.handle(world, mouseButton(100, 600, false));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events.currentSelectedGameObject, button->gameObject().ref());
}

// A tap needs both ends of the gesture on the button, so each half is tried alone. The point
// (1000, 100) lies outside it.
TEST_F(BridgeTest, PressingThenLeavingTheButtonDoesNotTap) {
    world.frame();
    bridge.handle(world, mouseButton(100, 600, true));
    bridge.handle(world, mouseButton(1000, 100, false));
    EXPECT_EQ(clicks, 0);
    bridge.handle(world, mouseButton(1000, 100, true));
    bridge.handle(world, mouseButton(100, 600, false));
    EXPECT_EQ(clicks, 0) << "pressed outside, released over it";
}

TEST_F(BridgeTest, HoverFollowsThePointer) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 200;
    move.motion.y = 500;
    bridge.handle(world, move);
    // The hovered object is read only after refreshHover, which follows each move here.
    bridge.refreshHover();
    EXPECT_EQ(bridge.pointer().hovered, button->gameObject().ref());
    move.motion.x = 1000;
    bridge.handle(world, move);
    bridge.refreshHover();
    EXPECT_FALSE(bridge.pointer().hovered);
}

TEST_F(BridgeTest, WheelAndTouchesReachTheInput) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    bridge.handle(world, wheel);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    bridge.handle(world, finger);
    world.frame();
    // Two wheel notches make 0.2 on the axis, a tenth for each.
    EXPECT_NEAR(world.input().getAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
    ASSERT_EQ(world.input().touchCount(), 1);
    Touch t = world.input().touches().front();
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // Finger positions arrive as fractions of the window from its top left: 0.25 * 1280 = 320
    // across, and 720 - 0.25 * 720 = 540 up from the bottom.
    EXPECT_EQ(t.position, (Vec2{320, 540}));
}

// Only the press toggles. If the release did so too, the overlay would end up requested after the
// second press.
TEST_F(BridgeTest, F3TogglesTheOverlay) {
    EXPECT_FALSE(bridge.overlayRequested());
    bridge.handle(world, keyEvent(SDLK_F3, true));
    EXPECT_TRUE(bridge.overlayRequested());
    bridge.handle(world, keyEvent(SDLK_F3, false));
    bridge.handle(world, keyEvent(SDLK_F3, true));
    EXPECT_FALSE(bridge.overlayRequested());
}

}  // namespace
}  // namespace fw::window
