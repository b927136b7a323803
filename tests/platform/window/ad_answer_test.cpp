/*
 * Plays taps and Esc against full-screen ads and checks who gets them: the ad, the house ad's
 * close button or the game. Ad callbacks and button listeners append to one list, events, so a
 * test sees both what happened and in which order. Most input goes through the bridge as SDL
 * events; two tests call the overlay functions directly. An ad left alone closes as complete after
 * 2 s, so a test looks 1 s after a gesture to see the gesture's own effect, or lets the time run
 * out on purpose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adnet/sandbox.h"
#include "platform/core/game_object.h"
#include "platform/core/ui/button.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/window/ad_view.h"
#include "platform/window/input_bridge.h"
#include "platform/window/overlay_answers.h"
#include "tests/platform/window/key_events.h"
#include "tests/platform/window/window_fixture.h"

namespace fw::window {
namespace {

using adnet::Answer;
using adnet::FullScreenKind;

enum class Gesture { Mouse, Finger, Escape };

struct Case {
    const char* name;
    FullScreenKind kind;
    Gesture gesture;
    bool onClose;  // The tap lands on the close button, else on the ad's middle.
    std::vector<std::string> expected;  // Within 1 s, before the 2 s show time is over.
};

class AdAnswerTest : public ::testing::Test {
  protected:
    AdAnswerTest() {
        bridge.setTarget({1, 1}, {float(kWidth), float(kHeight)});
        // The asterisk stands for every ad unit of the network. An early close can't be mistaken
        // for this answer, since none of the gestures leads to "closed: complete".
        adnet::sandbox(world).setAnswer(adnet::Network::AdMob, "*", Answer::Complete, 2.0);
    }

    void show(FullScreenKind kind) {
        adnet::ShowSteps s;
        s.opened = [this] { events.push_back("opened"); };
        s.leftApplication = [this] { events.push_back("left application"); };
        s.rewarded = [this] { events.push_back("rewarded"); };
        s.closed = [this](Answer a) {
            events.push_back("closed: " + std::string(adnet::answerName(a)));
        };
        // The steps are called while later frames run, not just inside show(), and they write to
        // this fixture's list.
        adnet::sandbox(world).show(adnet::Network::AdMob, "unit", kind, std::move(s));
        // The ad is up after this frame, so a gesture sent next already meets it.
        world.frame();
    }

    // Sends a whole tap, press and release, with no frame in between. The event is reused for the
    // release and so keeps the position of the press. Esc has no position and ignores onClose.
    void gesture(Gesture g, bool onClose) {
        Rect close = adCloseButtonRect(kWidth, kHeight);
        Vec2 at = onClose ? close.center() : Vec2{kWidth * 0.5f, kHeight * 0.5f};
        SDL_Event e{};
        switch (g) {
            case Gesture::Mouse:
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = int(at.x);
                e.button.y = int(at.y);
                e.type = SDL_MOUSEBUTTONDOWN;
                bridge.handle(world, e);
                e.type = SDL_MOUSEBUTTONUP;
                bridge.handle(world, e);
                break;
            case Gesture::Finger:
                e.tfinger.fingerId = 3;
                // SDL gives touch positions as fractions of the window and mouse positions in
                // pixels: the middle is 0.5, 0.5 for a finger and 640, 360 for the mouse.
                e.tfinger.x = at.x / kWidth;
                e.tfinger.y = at.y / kHeight;
                e.type = SDL_FINGERDOWN;
                bridge.handle(world, e);
                e.type = SDL_FINGERUP;
                bridge.handle(world, e);
                break;
            case Gesture::Escape:
                tapKey(bridge, world, SDLK_ESCAPE);
                break;
        }
    }

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    World world;
    InputBridge bridge;
    std::vector<std::string> events;
};

// The same gesture gives different answers by kind. Closing an interstitial early reports close, a
// rewarded video skip, and neither gives a reward. A tap on the middle opens the interstitial's
// link and closes it, but does nothing to the video.
TEST_F(AdAnswerTest, TheCloseButtonTheAdAndEscAnswerTheShownAd) {
    const auto I = FullScreenKind::Interstitial;
    const auto R = FullScreenKind::RewardedVideo;
    const Case cases[] = {
        {"click on the close button", I, Gesture::Mouse, true, {"opened", "closed: close"}},
        {"touch on the close button", I, Gesture::Finger, true, {"opened", "closed: close"}},
        {"click on the ad",
         I,
         Gesture::Mouse,
         false,
         {"opened", "left application", "closed: click"}},
        {"touch on the ad",
         I,
         Gesture::Finger,
         false,
         {"opened", "left application", "closed: click"}},
        {"Esc", I, Gesture::Escape, false, {"opened", "closed: close"}},
        {"rewarded: close button", R, Gesture::Mouse, true, {"opened", "closed: skip"}},
        {"rewarded: touch close", R, Gesture::Finger, true, {"opened", "closed: skip"}},
        {"rewarded: Esc", R, Gesture::Escape, false, {"opened", "closed: skip"}},
        {"rewarded: click on the video", R, Gesture::Mouse, false, {"opened"}},
    };
    for (const Case& c : cases) {
        events.clear();
        show(c.kind);
        ASSERT_TRUE(fullScreenAdUp(world)) << c.name;
        gesture(c.gesture, c.onClose);
        world.runFor(1.0);
        EXPECT_EQ(events, c.expected) << c.name;
        // A list with only "opened" means that the gesture was ignored, and then the ad must still
        // be up.
        EXPECT_EQ(fullScreenAdUp(world), c.expected.size() == 1) << c.name;
        // With the second already run this makes 3 s, past the show time of 2 s, so the next case
        // starts without an ad. What is logged here is cleared at the top of the loop.
        world.runFor(2.0);  // Whatever is left closes by its configured answer.
        ASSERT_FALSE(fullScreenAdUp(world)) << c.name;
    }
}

TEST_F(AdAnswerTest, TheGameDoesNotGetWhatTheAdTakes) {
    show(FullScreenKind::Interstitial);
    gesture(Gesture::Escape, false);
    world.frame();
    EXPECT_FALSE(world.input().getKeyDown("escape"));
    EXPECT_FALSE(world.input().getKey("escape"));
    world.runFor(1.0);
    ASSERT_FALSE(fullScreenAdUp(world));
    gesture(Gesture::Escape, false);
    world.frame();
    // Press and release both arrive before the frame, so the key may read as held or as just
    // released; either shows that the game got it.
    EXPECT_TRUE(world.input().getKey("escape") || world.input().getKeyUp("escape"))
        << "without an ad Esc reaches the game";
}

TEST_F(AdAnswerTest, WithoutAnAdATapAnswersNothing) {
    // The result says whether the tap was taken. Without an ad it must be false even where the
    // close button would be, or the overlay would swallow taps meant for the game.
    EXPECT_FALSE(
        tapFullScreenAd(world, adCloseButtonRect(kWidth, kHeight).center(), kWidth, kHeight));
    adnet::sandbox(world);
    EXPECT_FALSE(tapFullScreenAd(world, {10, 10}, kWidth, kHeight));
}

// A press that went down on the ad stays the overlay's until its release, even when the ad has
// closed meanwhile, so the game never sees a release without its press; that release answers
// nothing.
TEST_F(AdAnswerTest, APressOnTheAdIsTheOverlaysUntilItsRelease) {
    OverlayAnswers answers;
    answers.setTarget({float(kWidth), float(kHeight)});
    EXPECT_FALSE(answers.takesMouse(world));
    EXPECT_FALSE(answers.escape(world, true)) << "nothing up: Esc is the game's";
    show(FullScreenKind::Interstitial);
    Vec2 middle{kWidth * 0.5f, kHeight * 0.5f};
    // Only the press is sent. The ad then ends after its 2 s with complete and not click, which
    // shows that a press alone gives no answer; the answer belongs to the release.
    answers.mouse(world, true, middle);
    world.runFor(3.0);
    ASSERT_FALSE(fullScreenAdUp(world));
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed: complete"}));
    EXPECT_TRUE(answers.takesMouse(world));
    // The mouse and the fingers are held separately, so a mouse press kept by the overlay doesn't
    // block touches.
    EXPECT_FALSE(answers.takesFingers(world));
    answers.mouse(world, false, middle);
    EXPECT_FALSE(answers.takesMouse(world));
    EXPECT_EQ(events.size(), 2u);
}

// The setup marks the house ad by nothing but the names of the canvas and the button under it, so
// these names are part of what the Esc handling relies on.
TEST_F(AdAnswerTest, EscTapsTheHouseFullScreenAdsCloseButtonOnly) {
    // The house ad's scene as it is laid out, over a game whose Esc shortcut is its pause button.
    GameObject& pause = world.createObject("PauseButton");
    pause.addComponent<Button>().listeners.add([this] { events.push_back("pause"); });
    struct HouseCase {
        const char* name;
        bool houseAd;     // The house ad's canvas is up.
        bool tappable;    // Its close button can be tapped.
        std::string hit;  // What Esc tapped.
    };
    // Both conditions have to hold for the ad to take Esc. With the canvas hidden, or the button
    // not interactable, the key falls through to the pause button; it isn't lost.
    const std::vector<HouseCase> cases = {
        {"house ad up", true, true, "house close"},
        {"close button not tappable", true, false, "pause"},
        {"no house ad", false, true, "pause"},
    };
    for (const HouseCase& c : cases) {
        events.clear();
        GameObject& canvas = world.createObject("FullScreenAdCanvas");
        GameObject& close = world.createObject("CloseButton", &canvas);
        auto& button = close.addComponent<Button>();
        button.interactable = c.tappable;
        button.listeners.add([this] { events.push_back("house close"); });
        canvas.setActive(c.houseAd);
        // Lets the new objects take effect before the key is sent.
        world.frame();
        gesture(Gesture::Escape, false);
        world.frame();
        EXPECT_EQ(events, std::vector<std::string>{c.hit}) << c.name << ": once, nothing else";
        // Compares two truths: the game sees the key exactly when the pause button was the one
        // tapped. An Esc that closes the ad must not also reach the game's own input.
        EXPECT_EQ(world.input().getKey("escape") || world.input().getKeyUp("escape"),
                  c.hit == "pause")
            << c.name << ": the game gets Esc only when the ad does not take it";
        // The canvas is destroyed and a frame run, so that the next case finds only its own
        // canvas. The pause button stays for all cases.
        world.destroy(canvas);
        world.frame();
    }
}

TEST_F(AdAnswerTest, AnAdOverTheHouseAdTakesEscFirst) {
    GameObject& canvas = world.createObject("FullScreenAdCanvas");
    world.createObject("CloseButton", &canvas).addComponent<Button>().listeners.add([this] {
        events.push_back("house close");
    });
    show(FullScreenKind::Interstitial);
    // Both ads are up and one Esc must close just one of them, the network's ad first. The second
    // Esc, sent after that ad has gone, reaches the house ad, which shows that the first was used
    // up and not passed on.
    gesture(Gesture::Escape, false);
    world.runFor(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed: close"}));
    events.clear();
    gesture(Gesture::Escape, false);
    world.frame();
    EXPECT_EQ(events, std::vector<std::string>{"house close"}) << "then the house ad's X";
}

}  // namespace
}  // namespace fw::window
