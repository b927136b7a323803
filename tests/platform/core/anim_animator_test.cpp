/*
 * Exercises the Animator component inside a stepped World. The fixture fills in parameters and two
 * layers by hand. Tests then change parameters or request states, advance time with frame() or
 * runFor(), and read back the current state's name and normalized time. Mistakes such as unknown
 * names are checked through the number of lines added to the world's log. A last test builds the
 * same kind of component from scene text instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/anim/animator.h"
#include "platform/core/scene_file.h"
#include "platform/core/world.h"
#include "tests/platform/core/ui_test_scene.h"

namespace fw {
namespace {

using Type = AnimatorParameterType;

class AnimatorTest : public ::testing::Test {
  protected:
    World world;
    // The world owns the component, so it must be declared first and outlive this reference.
    Animator& anim = world.createObject("Fader").addComponent<Animator>();
    AnimatorTest() {
        // After name and type come the float, int and bool defaults, so Count takes 3 from the
        // fourth place and Animate takes true from the fifth. Animate has to start true: false
        // would fire the any-state transition to FadeOut in every test that runs a frame.
        anim.parameters = {{"Barspeed", Type::Float, 0.5f},
                           {"Count", Type::Int, 0, 3},
                           {"Animate", Type::Bool, 0, 0, true},
                           {"Reward", Type::Trigger}};
        AnimatorLayer base;
        // Each state is a name, a length in seconds and a loop flag. FadeIn exists both plain (2
        // s) and as FadeInOut.FadeIn (4 s), so a lookup that confuses the two is noticed.
        base.states = {{"Idle", 1},
                       {"FadeIn", 2},
                       {"FadeOut", 0.5f},
                       {"FadeInOut.FadeIn", 4},
                       {"Shown", 1, true}};
        // An empty source name lets the transition start from any state. This layer names no
        // default state and is expected to begin in Idle, its first one.
        base.transitions = {{"Idle", "Shown", "Reward", TransitionCondition::Trigger},
                            {"", "FadeOut", "Animate", TransitionCondition::IfFalse}};
        AnimatorLayer overlay;
        overlay.name = "Overlay";
        overlay.states = {{"Pulse", 1, true}, {"Still", 1}};
        // Second in the list, so starting here shows that the named default wins over the first
        // state.
        overlay.defaultState = "Still";
        anim.layers = {base, overlay};
    }
    std::string current(int layer = 0) { return anim.GetCurrentAnimatorStateInfo(layer).name; }
    float normalized(int layer = 0) {
        return anim.GetCurrentAnimatorStateInfo(layer).normalizedTime;
    }
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndRebindRestoresThem) {
    EXPECT_FLOAT_EQ(anim.GetFloat("Barspeed"), 0.5f);
    EXPECT_EQ(anim.GetInteger("Count"), 3);
    EXPECT_TRUE(anim.GetBool("Animate"));
    // A trigger can be read as a bool and is false until set.
    EXPECT_FALSE(anim.GetBool("Reward"));
    EXPECT_EQ(anim.layerCount(), 2);
    EXPECT_EQ(current(0), "Idle");
    EXPECT_EQ(current(1), "Still");

    anim.SetFloat("Barspeed", 0.2f);
    anim.SetInteger("Count", 9);
    anim.SetBool("Animate", true);
    anim.Play("Pulse", 1);
    anim.Play("FadeIn", 0, 0.5f);
    anim.Rebind();
    EXPECT_FLOAT_EQ(anim.GetFloat("Barspeed"), 0.5f);
    EXPECT_EQ(anim.GetInteger("Count"), 3);
    EXPECT_EQ(current(0), "Idle");
    EXPECT_EQ(current(1), "Still");
    EXPECT_FLOAT_EQ(normalized(0), 0);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    // Three of the next four calls warn: the float set on a missing name, the integer set on a
    // Float parameter and the bool read of a missing name. The valid GetFloat between them adds no
    // line, hence before + 3.
    std::size_t before = world.log().lines().size();
    anim.SetFloat("Missing", 1);
    anim.SetInteger("Barspeed", 4);
    EXPECT_FLOAT_EQ(anim.GetFloat("Barspeed"), 0.5f);
    EXPECT_FALSE(anim.GetBool("Missing"));
    ASSERT_EQ(world.log().lines().size(), before + 3);
    EXPECT_NE(world.log().lines()[before].text.find("'Missing' does not exist"), std::string::npos);
}

TEST_F(AnimatorTest, StatesResolvePlainAndQualifiedNames) {
    // A full match on the authored name counts first. Otherwise a leading layer or machine name
    // may be dropped, so Machine.Shown reaches Shown. With layer -1 the request may land in either
    // layer, which is why the expected layer is listed separately.
    struct Case {
        const char* request;
        int layer;
        const char* wantState;
        int wantLayer;
    } cases[] = {
        {"FadeIn", 0, "FadeIn", 0},
        {"FadeInOut.FadeIn", 0, "FadeInOut.FadeIn", 0},  // Authored qualified: its own state.
        {"Base Layer.FadeOut", 0, "FadeOut", 0},
        {"Base Layer.FadeInOut.FadeIn", 0, "FadeInOut.FadeIn", 0},
        {"Machine.Shown", 0, "Shown", 0},
        {"Overlay.Pulse", -1, "Pulse", 1},
        {"Pulse", -1, "Pulse", 1},  // Any layer: the first that has it.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // Returns both layers to Idle and Still. No row expects either of those, so a Play that
        // does nothing cannot pass on the state left by the row before.
        anim.Rebind();
        anim.Play(c.request, c.layer);
        EXPECT_EQ(current(c.wantLayer), c.wantState);
        EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(c.wantLayer).isName(c.request));
    }
    anim.Rebind();
    std::size_t before = world.log().lines().size();
    // An unknown state costs one log line and leaves the current state alone.
    anim.Play("Nowhere", 0);
    EXPECT_EQ(current(0), "Idle");
    EXPECT_EQ(world.log().lines().size(), before + 1);
}

TEST_F(AnimatorTest, CrossFadeTakesOverAfterItsShareOfTheCurrentState) {
    anim.Play("FadeIn", 0);  // Length 2 s: 0.25 of it is a 0.5 s fade.
    anim.CrossFade("FadeInOut.FadeIn", 0.25f, 0);
    // Halfway through the 0.5 s fade the source still counts as current and the target is reported
    // as next. The following 0.5 s carries the total to 0.75 s, past the end of the fade.
    world.runFor(0.25);
    EXPECT_TRUE(anim.IsInTransition(0));
    EXPECT_EQ(current(0), "FadeIn");
    EXPECT_EQ(anim.GetNextAnimatorStateInfo(0).name, "FadeInOut.FadeIn");
    world.runFor(0.5);
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_EQ(current(0), "FadeInOut.FadeIn");
    // The target ran from the start of the fade: 0.75 s of its 4 s.
    EXPECT_NEAR(normalized(0), 0.75f / 4, 0.01f);
    // A fade of zero length switches at once.
    anim.CrossFade("Idle", 0, 0);
    // No frame runs in between, so the switch has to happen inside the CrossFade call.
    EXPECT_EQ(current(0), "Idle");
}

TEST_F(AnimatorTest, NormalizedTimeFollowsGameOrRealTime) {
    // FadeIn lasts 2 s, so each second that counts adds 0.5: first 0.5, no change while game time
    // is stopped, then 1.0 and 1.5 once the animator follows real time.
    anim.Play("FadeIn", 0);
    world.runFor(1.0);
    EXPECT_NEAR(normalized(0), 0.5f, 0.01f);
    world.setTimeScale(0);
    world.runFor(1.0);
    EXPECT_NEAR(normalized(0), 0.5f, 0.01f);
    anim.updateMode = AnimatorUpdateMode::UnscaledTime;
    world.runFor(1.0);
    EXPECT_NEAR(normalized(0), 1.0f, 0.01f);
    // Past the end a state keeps counting passes.
    world.runFor(1.0);
    EXPECT_NEAR(normalized(0), 1.5f, 0.01f);
}

TEST_F(AnimatorTest, TransitionsFollowParameters) {
    world.frame();
    EXPECT_EQ(current(0), "Idle");
    anim.SetTrigger("Reward");
    world.frame();
    EXPECT_EQ(current(0), "Shown");
    EXPECT_FALSE(anim.GetBool("Reward"));  // Consumed.
    // Shown has no outgoing transition of its own, so only the any-state one can lead to FadeOut.
    anim.SetBool("Animate", false);
    world.frame();
    EXPECT_EQ(current(0), "FadeOut");
    world.frame();  // Already there: an any-state transition does not restart it.
    // Restarting the state on each frame would keep this at zero.
    EXPECT_GT(normalized(0), 0);
}

TEST(AnimatorSceneTest, LoadsFromASceneFile) {
    World world;
    const std::string text = R"({"objects": [{"name": "Reward", "components": [{
        "type": "Animator", "fields": {
            "updateMode": "UnscaledTime",
            "parameters": [{"name": "Reward", "type": "Trigger"},
                           {"name": "Barspeed", "type": "Float", "defaultFloat": 0.2}],
            "layers": [{"name": "Base Layer", "defaultState": "Hidden",
                        "states": [{"name": "Shown", "length": 2, "loop": true},
                                   {"name": "Hidden", "length": 1}],
                        "transitions": [{"from": "Hidden", "to": "Shown",
                                         "parameter": "Reward", "condition": "Trigger"}]}]}}]}]})";
    auto roots = test::loadSceneText(world, text);
    ASSERT_EQ(roots.size(), 1u);
    auto* anim = roots[0]->getComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_FLOAT_EQ(anim->GetFloat("Barspeed"), 0.2f);
    // Hidden is listed second, so this shows that the authored defaultState was read.
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Hidden");
    const Value trigger[] = {Value("Reward")};
    // Goes through the call-by-name path, with arguments passed as Values, instead of the C++
    // method.
    EXPECT_TRUE(anim->call("SetTrigger", trigger));
    world.setTimeScale(0);
    // Game time stands still here, yet the transition must be taken with the animator on unscaled
    // time.
    world.frame();
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Shown");
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).loop);

    BuiltObjects bad;
    std::string error;
    // An unknown enum name has to fail the build of the scene, not fall back to a default mode.
    EXPECT_FALSE(buildSceneText(
        world,
        R"({"objects": [{"components": [{"type": "Animator", "fields": {"updateMode": "Fast"}}]}]})",
        "bad", bad, error));
}

}  // namespace
}  // namespace fw
