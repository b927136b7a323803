/*
 * Checks when CutsceneActivity cross-fades an Animator's layers into the states named in its list,
 * one name per layer. make() builds both components on an inactive object and then activates it,
 * so the atStart and atOnEnable flags are in place when start-up runs. Tests advance the game past
 * the fade and compare the current state of each layer, and also cover the hint bool, stopping and
 * the conditional PlayAnimation.
 */
#include "presentation/effects/cutscene_activity.h"

#include <string>
#include <vector>

#include "platform/core/anim/animator.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

class CutsceneActivityTest : public PresentationTest {
  protected:
    // An animator with `layers` layers, each with "Idle" (default) and "Hint0".."Hint2", and a
    // "ScaleInOut" bool; then the activity with `names`.
    CutsceneActivity& make(int layers, std::vector<std::string> names, bool atStart = true,
                           bool atOnEnable = false) {
        // Inactive until the layers, names and flags are set, because activation is what triggers
        // the automatic cross-fade.
        GameObject& o = inactiveObject("Hint");
        auto& a = o.addComponent<Animator>();
        a.parameters = {{"ScaleInOut", AnimatorParameterType::Bool}};
        for (int i = 0; i < layers; ++i) {
            AnimatorLayer l;
            l.name = "Layer" + std::to_string(i);
            // Each state has length 1, so a fade of a tenth of the state takes 0.1 s. The run
            // times in the tests are chosen around that.
            l.states = {{"Idle", 1}, {"Hint0", 1}, {"Hint1", 1}, {"Hint2", 1}};
            a.layers.push_back(l);
        }
        auto& c = o.addComponent<CutsceneActivity>();
        c.Animation_Name = std::move(names);
        c.atStart = atStart;
        c.atOnEnable = atOnEnable;
        o.setActive(true);
        return c;
    }
    Animator& anim(CutsceneActivity& c) { return *c.anim.get(); }
    std::vector<std::string> states(CutsceneActivity& c) {
        std::vector<std::string> out;
        for (int i = 0; i < anim(c).layerCount(); ++i) out.push_back(anim(c).currentStateName(i));
        return out;
    }
};

TEST_F(CutsceneActivityTest, CrossFadesAsManyLayersAsHaveBothALayerAndAName) {
    struct Case {
        int layers;
        std::vector<std::string> names;
        bool atStart;
        std::vector<std::string> expected;
    };
    // The smaller of the two counts decides. Two layers with three names drop "Hint2", while two
    // layers with one name leave the second layer in "Idle".
    const std::vector<Case> cases = {
        {2, {"Hint0", "Hint1", "Hint2"}, true, {"Hint0", "Hint1"}},
        {2, {"Hint2"}, true, {"Hint2", "Idle"}},
        {1, {}, true, {"Idle"}},
        {2, {"Hint0", "Hint1"}, false, {"Idle", "Idle"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.layers * 10 + static_cast<int>(k.names.size()));
        const std::size_t before = lineCount();
        CutsceneActivity& c = make(k.layers, k.names, k.atStart);
        if (k.atStart && !k.names.empty()) {
            // No frame has run since make(), so the fade must begin during activation itself.
            EXPECT_TRUE(anim(c).IsInTransition(0));
        }
        runGame(0.5);
        EXPECT_EQ(states(c), k.expected);
        EXPECT_EQ(lineCount(), before) << "no layer beyond the animator's is asked for";
    }
}

TEST_F(CutsceneActivityTest, FadeTakesATenthOfTheStateLength) {
    CutsceneActivity& c = make(1, {"Hint1"});
    // Halfway through the 0.1 s fade; the next run takes the total to 0.15 s, past its end.
    runGame(0.05);
    EXPECT_TRUE(anim(c).IsInTransition(0));
    runGame(0.1);
    EXPECT_FALSE(anim(c).IsInTransition(0));
    EXPECT_EQ(anim(c).currentStateName(0), "Hint1");
}

TEST_F(CutsceneActivityTest, EachShowingCrossFadesWithAtOnEnable) {
    const std::vector<std::string> hints{"Hint0", "Hint1"};
    const std::vector<std::string> idle{"Idle", "Idle"};
    for (bool atOnEnable : {true, false}) {
        SCOPED_TRACE(atOnEnable);
        CutsceneActivity& c = make(2, hints, false, atOnEnable);
        runGame(0.3);
        EXPECT_EQ(states(c), atOnEnable ? hints : idle) << "the first showing counts";
        // Sends the layers back to "Idle" first. Otherwise the hints could be left over from the
        // first showing, and the second check would prove nothing.
        c.StopAnimation();
        c.gameObject().setActive(false);
        c.gameObject().setActive(true);
        runGame(0.3);
        EXPECT_EQ(states(c), atOnEnable ? hints : idle);
    }
}

TEST_F(CutsceneActivityTest, HintBoolAndStop) {
    CutsceneActivity& c = make(2, {"Hint0", "Hint1"});
    c.SetBool("ScaleInOut");
    EXPECT_TRUE(anim(c).GetBool("ScaleInOut"));
    c.ResetBool("ScaleInOut");
    EXPECT_FALSE(anim(c).GetBool("ScaleInOut"));

    Value name("ScaleInOut");
    // Sets the bool again, by name this time, so that the stop below has something to clear.
    ASSERT_TRUE(c.call("SetBool", std::span<const Value>(&name, 1)));
    runGame(0.3);
    ASSERT_EQ(states(c), (std::vector<std::string>{"Hint0", "Hint1"}));
    ASSERT_TRUE(c.call("StopAnimation"));
    EXPECT_EQ(states(c), (std::vector<std::string>{"Idle", "Idle"}));
    EXPECT_FALSE(anim(c).GetBool("ScaleInOut")) << "rebinding returns parameters to defaults";
}

TEST_F(CutsceneActivityTest, PlayAnimationOnlyWhenLayerZeroIsAlreadyInTheState) {
    CutsceneActivity& c = make(2, {"Hint0", "Hint1"}, false);
    c.PlayAnimation("Hint2");  // Layer 0 is in "Idle": nothing.
    runGame(0.3);
    EXPECT_EQ(states(c), (std::vector<std::string>{"Idle", "Idle"}));
    // An empty name stands for the first entry of the list, "Hint0", when the state of layer 0 is
    // checked.
    c.PlayAnimation("");  // Layer 0 is not in "Hint0": nothing.
    runGame(0.3);
    EXPECT_EQ(states(c), (std::vector<std::string>{"Idle", "Idle"}));

    // Puts layer 0 into "Hint0" directly so the condition holds. Layer 1 was not touched here, so
    // its arrival in "Hint1" shows that PlayAnimation cross-faded the whole list.
    anim(c).Play("Hint0", 0);
    c.PlayAnimation("");
    runGame(0.3);
    EXPECT_EQ(states(c), (std::vector<std::string>{"Hint0", "Hint1"}));
}

}  // namespace
}  // namespace fw::test
