/*
 * Runs two timed material effects in a world stepped frame by frame: a rim glow that flashes and
 * goes back to black, and a dissolve that swaps materials, raises a slice amount and then hides
 * the object. The make() of each fixture builds an "Enemy" with child parts and runs one frame, so
 * a test begins with a component that has already been through a frame. The test then starts the
 * effect, moves game time on with runGame() and checks values inside time windows, since waits end
 * on frame boundaries.
 */
#include <cmath>
#include <string>

#include "platform/core/render/renderer.h"
#include "presentation/effects/dissolve_on_death.h"
#include "presentation/effects/outline_on_hit.h"
#include "tests/presentation/presentation_fixture.h"

namespace fw::test {
namespace {

class OutlineOnHitTest : public PresentationTest {
  protected:
    OutlineOnHit& make(float glowDuration) {
        GameObject& o = world().createObject("Enemy");
        auto& outline = o.addComponent<OutlineOnHit>();
        for (const char* n : {"Body", "Head"}) {
            GameObject& part = world().createObject(n, &o);
            outline.bodyparts.emplace_back(&part.addComponent<MeshRenderer>());
        }
        outline.GlowDuration = glowDuration;
        world().frame();
        return outline;
    }
    // Red alone stands for the brightness of the rim. Part 0 is "Body" and part 1 is "Head", the
    // order in which make() adds them.
    static float rim(OutlineOnHit& o, std::size_t part) {
        return o.bodyparts[part]->sharedMaterial().GetColor("_RimColor").r;
    }
};

TEST_F(OutlineOnHitTest, FlashesAlmostWhiteThenBackToBlack) {
    OutlineOnHit& o = make(0.3f);
    o.ShowOutLine();
    EXPECT_TRUE(o.ShowingOutline);
    EXPECT_FLOAT_EQ(o.GlowVal, 0.0f);
    runGame(0.05);
    EXPECT_FLOAT_EQ(rim(o, 0), 0.0f) << "the rim waits waitBeforeStart";
    // Now 0.2 s after the start: the 0.1 s wait is over and the glow is near its peak, but still
    // below 1.
    runGame(0.15);
    EXPECT_GT(rim(o, 0), 0.95f);
    EXPECT_LT(rim(o, 0), 1.0f);
    EXPECT_GT(rim(o, 1), 0.95f);
    // Each pass over the two parts takes two frames and counts one: about 0.6 s of glow.
    runGame(0.3);
    // At 0.5 s a glow of a single 0.3 s would have ended at 0.4 s, so this check proves that both
    // parts lengthen it.
    EXPECT_TRUE(o.ShowingOutline);
    runGame(0.6);
    // 1.1 s after the start, past 0.1 s of wait, 0.6 s of glow and 0.2 s back to black.
    EXPECT_FALSE(o.ShowingOutline);
    EXPECT_FLOAT_EQ(rim(o, 0), 0.0f);
    EXPECT_FLOAT_EQ(rim(o, 1), 0.0f);
    // The final black stays opaque; fading alpha along with the colour would fail here.
    EXPECT_FLOAT_EQ(o.bodyparts[0]->sharedMaterial().GetColor("_RimColor").a, 1.0f);
}

TEST_F(OutlineOnHitTest, ShowOutLineWhileAFlashRunsDoesNothing) {
    OutlineOnHit& o = make(0.5f);
    o.ShowOutLine();
    runGame(0.3);
    ASSERT_TRUE(o.ShowingOutline);
    // GlowTime is what remains of the glow. A restart would set it back to the full 0.5, so an
    // unchanged value shows that the second call was ignored.
    const float left = o.GlowTime;
    ASSERT_TRUE(o.call("ShowOutLine"));
    EXPECT_FLOAT_EQ(o.GlowTime, left);
    // One flash: 0.1 s wait, two parts x 0.5 s of glow, 0.2 s to black: about 1.35 s, well
    // before a flash restarted at 0.3 s would end.
    runGame(1.15);
    // 1.45 s after the first start: later than the 1.35 s of one flash, earlier than the 1.65 s at
    // which a restarted one would end.
    EXPECT_FALSE(o.ShowingOutline);
}

TEST_F(OutlineOnHitTest, ANewFlashMayStartAfterTheLastEnded) {
    OutlineOnHit& o = make(0.1f);
    o.ShowOutLine();
    // Long enough for a whole flash: 0.1 s wait, 2 x 0.1 s of glow and 0.2 s to black make 0.5 s.
    runGame(0.6);
    ASSERT_FALSE(o.ShowingOutline);
    o.ShowOutLine();
    EXPECT_TRUE(o.ShowingOutline);
    EXPECT_FLOAT_EQ(o.GlowTime, 0.1f);
}

TEST_F(OutlineOnHitTest, AFlashWithoutPartsEndsEvenWithTimeStopped) {
    GameObject& o = world().createObject("Nobody");
    auto& outline = o.addComponent<OutlineOnHit>();
    outline.waitBeforeStart = 0;
    world().frame();
    outline.ShowOutLine();
    world().frame();
    world().setTimeScale(0);
    // Frames are counted here because runGame() waits for game time, which stands still at time
    // scale 0, and would loop forever. For the same reason the scale goes back to 1 before the
    // next runGame().
    world().runFrames(3);  // Must not hang.
    world().setTimeScale(1);
    runGame(0.5);
    EXPECT_FALSE(outline.ShowingOutline);
}

TEST_F(OutlineOnHitTest, InstanceFindsTheOneInTheSceneAndFindsAgainWhenItGoes) {
    EXPECT_EQ(OutlineOnHit::instance(), nullptr);
    OutlineOnHit& first = make(0.1f);
    EXPECT_EQ(OutlineOnHit::instance(), &first);
    world().destroy(first.gameObject());
    // The frame lets the removal take effect before a second component exists, so instance() has
    // to search again and must not return the old pointer.
    world().frame();
    OutlineOnHit& second = make(0.1f);
    EXPECT_EQ(OutlineOnHit::instance(), &second);
}

class DissolveOnDeathTest : public PresentationTest {
  protected:
    DissolveOnDeath& make() {
        GameObject& o = world().createObject("Enemy");
        auto& d = o.addComponent<DissolveOnDeath>();
        d.disolveMaterial.name = "Dissolve";
        d.disolveMaterial.shader = "Custom/Dissolve";
        GameObject& body = world().createObject("Body", &o);
        Material skin;
        skin.name = "Skin";
        skin.mainTextureName = "skin_tex";
        body.addComponent<SkinnedMeshRenderer>().setMaterial(skin);
        // A second renderer, on the root itself. The test never fills bodyparts, so the size of 2
        // checked below means that the component collected both the child's renderer and its own.
        o.addComponent<MeshRenderer>();
        world().frame();
        return d;
    }
};

TEST_F(DissolveOnDeathTest, StepsFollowTheSmoothingFactor) {
    DissolveOnDeath& d = make();
    EXPECT_FLOAT_EQ(d.SliceVal, 0.02f);
    EXPECT_FLOAT_EQ(d.wait, 0.1f);
    EXPECT_EQ(d.bodyparts.size(), 2u);
}

TEST_F(DissolveOnDeathTest, HidesTheObjectAboutEightSecondsLater) {
    DissolveOnDeath& d = make();
    GameObject& o = d.gameObject();
    Renderer& body = *o.find("Body")->getComponent<Renderer>();
    const double start = world().time().time;
    ASSERT_TRUE(d.call("DisolveOnDeath"));
    runGame(2.9);
    EXPECT_EQ(body.material().name, "Skin");
    // 3.02 s after the call: just past the 3 s wait, so one step of 0.02 has been made.
    runGame(0.12);
    EXPECT_EQ(body.material().name, "Dissolve");
    EXPECT_EQ(body.material().shader, "Custom/Dissolve");
    // The texture comes from the skin, so the dissolving body keeps its look although the material
    // has changed.
    EXPECT_EQ(body.material().mainTextureName, "skin_tex");
    EXPECT_NEAR(body.material().GetFloat("_SliceAmount"), 0.02f, 1e-6);
    int steps = 1;
    float last = body.material().GetFloat("_SliceAmount");
    // The 20 s limit ends the loop if the object is never hidden; the checks below then fail
    // instead of the test hanging.
    while (o.activeSelf() && world().time().time - start < 20) {
        world().frame();
        const float now = body.material().GetFloat("_SliceAmount");
        if (now != last) ++steps;
        last = now;
    }
    // 51 steps of at least 0.1 s after the 3 s wait; each wait ends on a frame boundary.
    const double hiddenAfter = world().time().time - start;
    EXPECT_EQ(steps, 51);
    EXPECT_NEAR(last, 1.02f, 0.005f);
    // 3 s + 51 x 0.1 s = 8.1 s is the least possible. The upper bound allows one extra frame for
    // each step, 3 + 5.95 + 0.05 = 9 s.
    EXPECT_GE(hiddenAfter, 8.1);
    EXPECT_LT(hiddenAfter, 3 + 51 * (0.1 + 1.0 / 60) + 0.05);
    EXPECT_LE(d.DesolveTime, 0.0f);
}

TEST_F(DissolveOnDeathTest, NoDissolveTimeHidesRightAfterTheWait) {
    DissolveOnDeath& d = make();
    // With no time to dissolve there is no step at all, so the object is hidden with its "Skin"
    // material still on. The checks at 0.4 s and 0.6 s enclose the 0.5 s wait.
    d.DesolveTime = 0;
    d.waitBeforeStart = 0.5f;
    d.DisolveOnDeath();
    runGame(0.4);
    EXPECT_TRUE(d.gameObject().activeSelf());
    runGame(0.2);
    EXPECT_FALSE(d.gameObject().activeSelf());
    EXPECT_EQ(d.gameObject().find("Body")->getComponent<Renderer>()->material().name, "Skin");
}

}  // namespace
}  // namespace fw::test
