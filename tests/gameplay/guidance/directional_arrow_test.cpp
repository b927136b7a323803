/*
 * Checks that a guidance arrow turns towards its target in the horizontal plane, and that its
 * object is hidden when there is nothing to point at. The tests build arrows with arrow(), hand
 * over a target through UpdateTarget and then step the world by whole frames, because the turning
 * happens inside a frame. Directions are compared through expectForward within a small tolerance.
 */
#include "gameplay/guidance/directional_arrow.h"

#include <cmath>

#include "platform/core/register.h"
#include "tests/gameplay/guidance/guidance_fixture.h"

// Moves its object along x in the per-frame pass, before the late pass turns the arrows.
class ArrowTestMover : public fw::Component {
  public:
    float step = 1;
    void onUpdate() override { transform().translate({step, 0, 0}); }
};
FW_REGISTER(ArrowTestMover, "ArrowTestMover") {
    r.field("step", &ArrowTestMover::step);
}

namespace guidance_test {
namespace {

using fw::Vec3;

class DirectionalArrowTest : public GuidanceTest {
  protected:
    DirectionalArrow& arrow(Vec3 at) {
        fw::GameObject& o = world.createObject("Arrow");
        o.transform().setPosition(at);
        return o.addComponent<DirectionalArrow>();
    }
    static void expectForward(const DirectionalArrow& a, Vec3 expected) {
        const Vec3 f = a.transform().forward();
        EXPECT_NEAR(f.x, expected.x, 1e-4);
        EXPECT_NEAR(f.y, expected.y, 1e-4);
        EXPECT_NEAR(f.z, expected.z, 1e-4);
    }
};

TEST_F(DirectionalArrowTest, TurnsAboutTheVerticalAxisOnlyAfterThePerFrameWork) {
    DirectionalArrow& a = arrow({0, 5, 0});
    fw::GameObject& target = world.createObject("Target");
    // The mover adds 11 to x during the frame, so the offset from the arrow becomes (10, -45, 10).
    // With the height dropped it normalises to (0.707, 0, 0.707); an arrow that turned before the
    // move would still see x = -1 and fail.
    target.transform().setPosition({-1, -40, 10});
    target.addComponent<ArrowTestMover>().step = 11;
    a.UpdateTarget(&target);
    world.frame();  // The target is at (10, -40, 10) when the arrow turns.
    const float s = 1 / std::sqrt(2.0f);
    expectForward(a, {s, 0, s});
    EXPECT_EQ(a.transform().position(), (Vec3{0, 5, 0}));
}

TEST_F(DirectionalArrowTest, HidesWithoutATargetAndWhenTheTargetIsRemoved) {
    DirectionalArrow& idle = arrow({0, 0, 0});
    DirectionalArrow& pointing = arrow({0, 0, 0});
    fw::GameObject& target = world.createObject("Target");
    target.transform().setPosition({0, 0, 10});
    pointing.UpdateTarget(&target);
    world.frame();
    EXPECT_FALSE(idle.gameObject().activeSelf());
    EXPECT_TRUE(pointing.gameObject().activeSelf());
    expectForward(pointing, {0, 0, 1});

    world.destroy(target);
    world.frame();
    world.frame();
    // The arrow's reference tests false once the target is destroyed, and the arrow hides instead
    // of keeping its last direction.
    EXPECT_FALSE(pointing.target);
    EXPECT_FALSE(pointing.gameObject().activeSelf());

    fw::GameObject& next = world.createObject("Next");
    next.transform().setPosition({-10, 0, 0});
    pointing.UpdateTarget(&next);
    // No frame has run since UpdateTarget, so the call itself has to show the hidden arrow again.
    EXPECT_TRUE(pointing.gameObject().activeSelf());
    world.frame();
    expectForward(pointing, {-1, 0, 0});
}

}  // namespace
}  // namespace guidance_test
