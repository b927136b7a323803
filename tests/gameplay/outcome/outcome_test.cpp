/*
 * Plays a level to its end by timeout, completion or failure, then reads what the controller
 * leaves behind: the clock text, the open panels, the coins, the stored keys, the reported events
 * and the time scale. Stored values are written before the level starts, because the start already
 * reads them, for example for the coin counter. Play begins only after the objective panel is
 * dismissed, and until then game time stands still. Panels and failure reasons are compared as
 * whole lists, so one that is wrongly left open is caught too.
 */
#include "platform/base/four_digits.h"
#include "tests/gameplay/outcome/outcome_fixture.h"

namespace level_test {
namespace {

TEST_F(OutcomeTest, ClockShowsTheLimitAtStartOfPlayAndCountsDownInGameTime) {
    startLevel(0, 90);
    EXPECT_EQ(world.time().timeScale, 0) << "play waits behind the objective panel";
    EXPECT_EQ(timeText->text, "01:30") << "the whole limit shows behind the objective panel";
    // Runs real seconds, because game time does not advance at scale 0.
    runReal(3);
    EXPECT_EQ(timeText->text, "01:30") << "the clock does not run behind the objective panel";
    play();
    world.frame();
    EXPECT_EQ(timeText->text, "01:30");
    runGame(0.5);
    // The clock drops the fraction: 90 - 0.5 = 89.5 s shows as 01:29.
    EXPECT_EQ(timeText->text, "01:29");
    runGame(1);
    EXPECT_EQ(timeText->text, "01:28");
    EXPECT_NEAR(Level_Manager::time, 88.5, 0.05);
}

TEST_F(OutcomeTest, ClockStandsStillWhilePauseOrHelpIsOpen) {
    startLevel(0, 90);
    play();
    runGame(10.5);
    const std::string before = timeText->text;
    // 90 - 10.5 = 79.5 s, shown without its fraction.
    EXPECT_EQ(before, "01:19");
    changer->OnPauseClick();
    runReal(20);
    EXPECT_EQ(timeText->text, before);
    changer->OnPauseClick();
    changer->OnHelpClick();
    runReal(20);
    EXPECT_EQ(timeText->text, before);
    changer->OnHelpClick();
    runGame(1);
    // One more game second leaves 78.5 s, so the 40 real seconds spent in the two panels cost
    // nothing.
    EXPECT_EQ(timeText->text, "01:18");
}

TEST_F(OutcomeTest, RunningOutOfTimeFailsTheLevelOnceWithTheTimeOutReason) {
    startLevel(1, 2);
    play();
    runGame(5);
    EXPECT_EQ(timeText->text, "00:00");
    EXPECT_TRUE(changer->levelend);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(panels[1]->activeSelf());
    EXPECT_TRUE(panels[7]->activeSelf());
    EXPECT_TRUE(panels[5]->activeSelf());
    EXPECT_FALSE(panels[2]->activeSelf());
    // A timeout selects the reason at index 1 and leaves the other two hidden.
    EXPECT_EQ(shown(failures), (std::vector<bool>{false, true, false}));
    // Frames go on (as they would at a slow-motion scale) without a second outcome.
    world.setTimeScale(1);
    runGame(1);
    EXPECT_EQ(countLine("Level Ended"), 1u);
    EXPECT_EQ(countLine("Level Failed Panel"), 1u);
    // A failed level pays nothing, so the stored coins stay at 0.
    EXPECT_EQ(world.prefs().getInt(Level_Manager::money, 0), 0);
}

// One completed level. The paid text is the score plus the level's reward, and coins is
// moneyBefore plus that payment. Level 2 with score 500 pays 900, a reward of 400, so 100 coins
// become 1000.
struct PaymentCase {
    int level;
    int score;
    int moneyBefore;
    int unlockedBefore;
    std::string paid;
    std::string coins;
    int unlockedAfter;
};

class PaymentTest : public OutcomeTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(PaymentTest, CompletionPaysScorePlusRewardAndUnlocksOnlyFromTheHighestLevel) {
    const PaymentCase& c = GetParam();
    // The stored values go in before startLevel, so the controller starts from them.
    world.prefs().setInt(Level_Manager::money, c.moneyBefore);
    world.prefs().setInt(Level_Changer::kUnlockedLevelsKey, c.unlockedBefore);
    world.prefs().setInt(Level_Changer::kCurrentLevelKey, c.level);
    startLevel(c.level);
    play();
    changer->LevelCompleted(c.score, true, -1);
    // Without a payment line of its own, the complete panel leaves this text to show the payment
    // instead of the total.
    EXPECT_EQ(scoreText->text, c.paid);
    EXPECT_EQ(coinsText->text, c.coins);
    EXPECT_EQ(world.prefs().getInt(Level_Changer::kUnlockedLevelsKey), c.unlockedAfter);
    EXPECT_EQ(world.time().timeScale, 0);
    // Completion opens panels 2, 5 and 6; the objective panel, 8, has been closed by play().
    EXPECT_EQ(shown(panels),
              (std::vector<bool>{false, false, true, false, false, true, true, false, false}));
    EXPECT_EQ(eventNames().back(), "level_completed_Success_" + std::to_string(c.level));
    EXPECT_EQ(adWarnings(),
              (std::vector<GameplayAdLink::Warning>{GameplayAdLink::Warning::Gameplay}));
}

// Levels count from 0 and the unlocked value from 1, so level 2 is the highest when 3 are
// unlocked, and finishing it gives 4. With 5 unlocked it is an older level and nothing changes.
// The last case, level 4 with only 2 unlocked, adds nothing either. Payments of five digits show
// that the padding to four does not cut longer numbers.
INSTANTIATE_TEST_SUITE_P(Levels, PaymentTest,
                         ::testing::Values(PaymentCase{2, 500, 0, 3, "0900", "0900", 4},
                                           PaymentCase{2, 500, 100, 5, "0900", "1000", 5},
                                           PaymentCase{0, 0, 0, 1, "0200", "0200", 2},
                                           PaymentCase{9, 11000, 434, 10, "11900", "12334", 11},
                                           PaymentCase{4, 0, 11845, 2, "0500", "12345", 2}));

// With the complete panel's own payment line the HUD counter and the panel's coins both show
// the new total while the payment line shows what this level paid.
TEST_P(PaymentTest, APaymentLineShowsThePaymentAndTheHudKeepsTheTotal) {
    const PaymentCase& c = GetParam();
    world.prefs().setInt(Level_Manager::money, c.moneyBefore);
    Level_Manager::levels = c.level;
    build();
    buildChanger(90);
    fw::Text* reward = textOn(object("Payment", panels[2]));
    // The steps of startLevel are written out here, because the payment line must be attached
    // after the changer is built and before it starts.
    changer->rewardText = reward;
    start();
    world.frame();
    EXPECT_EQ(scoreText->text, fw::fourDigits(c.moneyBefore));
    play();
    changer->LevelCompleted(c.score, true, -1);
    EXPECT_EQ(reward->text, c.paid);
    EXPECT_EQ(coinsText->text, c.coins);
    EXPECT_EQ(scoreText->text, c.coins);
}

struct TimeLimitCase {
    float limit;
    std::string line;
};

class TimeLimitTest : public OutcomeTest, public ::testing::WithParamInterface<TimeLimitCase> {};

TEST_P(TimeLimitTest, TheObjectivePanelAndTheClockShowTheLimitBeforePlay) {
    const TimeLimitCase& c = GetParam();
    Level_Manager::levels = 0;
    build();
    buildChanger(c.limit);
    fw::Text* line = textOn(object("TimeLimit", panels[8]));
    // Attached before start(), so the line is already filled when the objective panel first shows.
    changer->timeLimitText = line;
    start();
    world.frame();
    EXPECT_EQ(line->text, c.line);
    // Cutting off the prefix leaves the digits, so the panel and the clock must agree. For 59.5 s
    // both show 00:59, the fraction dropped.
    EXPECT_EQ(timeText->text, c.line.substr(std::string("Time limit ").size()));
}

INSTANTIATE_TEST_SUITE_P(Limits, TimeLimitTest,
                         ::testing::Values(TimeLimitCase{90, "Time limit 01:30"},
                                           TimeLimitCase{600, "Time limit 10:00"},
                                           TimeLimitCase{59.5f, "Time limit 00:59"}));

TEST_F(OutcomeTest, FailureShowsOnlyItsReasonAndReportsTheStoredLevel) {
    world.prefs().setInt(Level_Changer::kCurrentLevelKey, 6);
    startLevel(6);
    play();
    // An old reason is switched on first, to show that the failure hides it and leaves only reason
    // 2.
    failures[1]->setActive(true);
    changer->LevelCompleted(0, false, 2);
    EXPECT_EQ(shown(failures), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(shown(panels),
              (std::vector<bool>{false, true, false, false, false, true, false, true, false}));
    EXPECT_EQ(eventNames().back(), "level_failed_Fail_6");
    EXPECT_TRUE(world.log().contains("Level Failed Panel"));
    EXPECT_EQ(world.time().timeScale, 0);
}

TEST_F(OutcomeTest, OutcomeStopsTheMusic) {
    startLevel(0);
    play();
    world.frame();
    ASSERT_TRUE(audio->BGsource);
    // Checked before the outcome, since music that never played would also pass the last check.
    ASSERT_TRUE(audio->BGsource->isPlaying());
    changer->LevelCompleted(0, true, -1);
    EXPECT_FALSE(audio->BGsource->isPlaying());
}

TEST_F(OutcomeTest, UpdateScoreAddsToTheStoredCoinsAndShowsThemPadded) {
    world.prefs().setInt(Level_Manager::money, 40);
    startLevel(0);
    EXPECT_EQ(scoreText->text, "0040");
    changer->UpdateScore(60);
    // 40 stored + 60 added = 100, padded to four digits.
    EXPECT_EQ(scoreText->text, "0100");
    EXPECT_EQ(world.prefs().getInt(Level_Manager::money), 100);
}

TEST_F(OutcomeTest, LevelFailedShowsTheFailedPanelWithOneReason) {
    startLevel(0);
    play();
    // Takes the failure path directly, without LevelCompleted, and must stop play in the same way.
    changer->LevelFailed(0);
    EXPECT_TRUE(panels[1]->activeSelf());
    EXPECT_EQ(shown(failures), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(world.log().contains("Level Failed"));
    EXPECT_EQ(world.time().timeScale, 0);
}

}  // namespace
}  // namespace level_test
