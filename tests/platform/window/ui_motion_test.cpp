/*
 * Checks how an animator state's name, time and loop flag become an alpha, a slide and a scale. A
 * table covers the mapping itself with fixed times; a second test runs a real Animator in a World,
 * so that the current state and its time come from played frames.
 */
#include "platform/window/ui_motion.h"

#include <gtest/gtest.h>

#include "platform/core/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace fw::window {
namespace {

struct MotionCase {
    const char* state;
    float time;
    bool loop;
    UiMotion expected;
};

TEST(UiMotionTest, StateNamesGiveTheirMotion) {
    // Expected values are alpha, slide and scale, and {1, 0, 1} is an element at rest. Only the
    // part after the last dot names the motion. Slides are not linear: halfway through "Animate",
    // 0.25 of the way is left, not 0.5.
    const MotionCase cases[] = {
        {"FadeIn", 0.0f, false, {0, 0, 1}},
        {"FadeIn", 0.25f, false, {0.25f, 0, 1}},
        {"Base Layer.FadeIn", 3.0f, false, {1, 0, 1}},  // held at its end
        {"FadeInOut.FadeOut", 0.75f, false, {0.25f, 0, 1}},
        {"fade_out", 2.0f, false, {0, 0, 1}},
        {"Fade", 0.5f, false, {1, 0, 1}},
        {"Blink", 1.5f, true, {1, 0, 1}},  // a loop repeats: halfway through the second pass
        {"SlideIn", 0.0f, false, {1, 1, 1}},
        {"SlideIn", 1.0f, false, {1, 0, 1}},
        {"Animate", 0.5f, false, {1, 0.25f, 1}},
        {"SlideOut", 1.0f, false, {1, 1, 1}},
        {"Out", 0.5f, false, {1, 0.25f, 1}},
        {"Pulse", 0.25f, true, {1, 0, 1.08f}},
        {"Pulse", 1.75f, true, {1, 0, 0.92f}},
        {"Idle", 0.5f, true, {1, 0, 1}},
        {"Fill", 0.5f, true, {1, 0, 1}},
        {"Button", 0.5f, false, {1, 0, 1}},  // "in" only counts as a whole name
    };
    for (const MotionCase& c : cases) {
        UiMotion m = motionOf(c.state, c.time, c.loop);
        EXPECT_NEAR(m.alpha, c.expected.alpha, 1e-4f) << c.state << " at " << c.time;
        EXPECT_NEAR(m.slide, c.expected.slide, 1e-4f) << c.state << " at " << c.time;
        EXPECT_NEAR(m.scale, c.expected.scale, 1e-4f) << c.state << " at " << c.time;
    }
}

TEST(UiMotionTest, FollowsTheAnimatorsCurrentStateAsGameTimePasses) {
    World world;
    GameObject& o = world.createObject("Banner");
    o.setActive(false);
    auto& anim = o.addComponent<Animator>();
    AnimatorLayer layer;
    // Layers are set while the object is inactive, so the animator already has its states when it
    // wakes and begins in "Idle".
    layer.states = {{"Idle", 1, true, 1}, {"FadeIn", 1, false, 1}};
    anim.layers = {layer};
    o.setActive(true);
    world.frame();
    EXPECT_EQ(motionOf(anim), UiMotion{}) << "idle";
    anim.Play("FadeIn");
    for (int i = 0; i < 30; ++i) world.frame();
    UiMotion m = motionOf(anim);
    // Thirty frames bring the one-second fade to around its middle. The wide bounds leave room for
    // the frame length and for the frame in which Play takes effect.
    EXPECT_GT(m.alpha, 0.3f);
    EXPECT_LT(m.alpha, 0.7f);
}

}  // namespace
}  // namespace fw::window
