/*
 * Checks slow motion through the world's time scale and fixed step, which the manager changes
 * together. Recovery runs over frames in real time, while NormaliseTime takes effect at once.
 */
#include "gameplay/outcome/time_manager.h"
#include "tests/gameplay/level/level_fixture.h"

namespace level_test {
namespace {

class TimeManagerTest : public LevelTest {
  protected:
    TimeManager& slowMotion() {
        auto& t = object("Time").addComponent<TimeManager>();
        // Runs one frame so that the new component has started before a test calls it.
        world.frame();
        return t;
    }
    double scale() const { return world.time().timeScale; }
};

TEST_F(TimeManagerTest, SlowMotionWithoutRevertStaysUntilReset) {
    TimeManager& t = slowMotion();
    t.DoSlowmotion(false);
    EXPECT_DOUBLE_EQ(scale(), 0.05f);
    // The fixed step shrinks with the scale: 0.02 x 0.05 = 0.001.
    EXPECT_NEAR(world.time().fixedDeltaTime, 0.001, 1e-9);
    EXPECT_EQ(world.log().lines().back().text, "0.05 0.001");
    runReal(3);
    EXPECT_DOUBLE_EQ(scale(), 0.05f);
    t.ResetTime();
    // The scale has 0.95 to regain and gets there between 1.85 and 1.95 real seconds, about 0.5 a
    // second.
    runReal(1.85);
    EXPECT_LT(scale(), 1);
    runReal(0.1);
    EXPECT_DOUBLE_EQ(scale(), 1);
    EXPECT_NEAR(world.time().fixedDeltaTime, 0.02, 1e-9);
}

TEST_F(TimeManagerTest, SlowMotionWithRevertEndsInTheNextFrame) {
    TimeManager& t = slowMotion();
    t.DoSlowmotion(true);
    EXPECT_DOUBLE_EQ(scale(), 0.05f);
    world.frame();
    EXPECT_DOUBLE_EQ(scale(), 1);
}

TEST_F(TimeManagerTest, APausedGameIsNotRecovered) {
    TimeManager& t = slowMotion();
    t.DoSlowmotion(false);
    t.ResetTime();
    // Scale 0 means paused; a recovery that raised it would resume the game behind an open panel.
    world.setTimeScale(0);
    runReal(5);
    EXPECT_EQ(scale(), 0);
}

TEST_F(TimeManagerTest, NormaliseRestoresFullSpeedAtOnce) {
    TimeManager& t = slowMotion();
    t.DoSlowmotion(false);
    t.NormaliseTime();
    EXPECT_DOUBLE_EQ(scale(), 1);
    EXPECT_TRUE(t.canRevert);
    EXPECT_TRUE(t.speedyRecovery);
    EXPECT_NEAR(world.time().fixedDeltaTime, 0.02, 1e-9);
}

}  // namespace
}  // namespace level_test
