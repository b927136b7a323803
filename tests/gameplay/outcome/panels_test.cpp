/*
 * Presses the buttons of the level's panels and checks the visible panels, the mask, the time
 * scale, the stored keys and the reported events. Most tests start a level, which opens the
 * objective panel with time stopped, and then begin play before pressing anything. Pause and help
 * toggle: the first press stops time and the second lets it run again. Leaving a level, by next,
 * restart or menu, is checked by what is stored and reported, not by the scene that loads.
 */
#include "platform/device/device.h"
#include "startup/config/agame_utils.h"
#include "tests/gameplay/outcome/outcome_fixture.h"

namespace level_test {
namespace {

TEST_F(OutcomeTest, StartPreparesTheKeysTheObjectivePanelAndTheSound) {
    world.prefs().setInt(Level_Manager::isSound_Disable, 1);
    startLevel(3);
    // The fallback of -1 differs from the expected 0, so this passes only if the start wrote the
    // key.
    EXPECT_EQ(world.prefs().getInt(Level_Manager::rateus, -1), 0);
    EXPECT_EQ(world.prefs().getString(Level_Manager::isRated), "no");
    EXPECT_TRUE(panels[8]->activeSelf());
    EXPECT_EQ(objectiveText->text, "Water the fields");
    EXPECT_FLOAT_EQ(fw::AudioListener::volume, 0);
    EXPECT_TRUE(nextButton->activeSelf());
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_FLOAT_EQ(changer->levelTime, 90);
}

TEST_F(OutcomeTest, StartKeepsARatingAndSkipsTheObjectivePanelWithoutTexts) {
    world.prefs().setString(Level_Manager::isRated, "yes");
    world.prefs().setInt(Level_Manager::rateus, 3);
    Level_Manager::levels = 0;
    build();
    buildChanger();
    // The texts must go before start(), which decides whether the objective panel opens.
    // startLevel runs both steps in one call and so cannot be used here.
    changer->objectiveTexts.clear();
    start();
    world.frame();
    EXPECT_EQ(world.prefs().getString(Level_Manager::isRated), "yes");
    EXPECT_EQ(world.prefs().getInt(Level_Manager::rateus), 3);
    EXPECT_FALSE(panels[8]->activeSelf());
    EXPECT_FLOAT_EQ(fw::AudioListener::volume, 1);
}

TEST_F(OutcomeTest, PastTheLastLevelTheNextButtonIsHiddenAndNoLimitRuns) {
    // Level 9 is the last one, so level 10 has neither an objective text nor a time limit, and the
    // clock text stays empty.
    startLevel(10);
    EXPECT_FALSE(nextButton->activeSelf());
    EXPECT_EQ(objectiveText->text, "") << "no mission text outside the table";
    play();
    runGame(2);
    EXPECT_EQ(timeText->text, "");
    EXPECT_FALSE(changer->levelend);
}

TEST_F(OutcomeTest, PausingTwiceResumesAtTheEarlierTimeScale) {
    startLevel(0);
    play();
    world.frame();
    // A scale other than 1 tells a return to the earlier speed from a plain reset to full speed.
    world.setTimeScale(0.4);
    changer->OnPauseClick();
    EXPECT_TRUE(panels[0]->activeSelf());
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_FALSE(audio->BGsource->isPlaying());
    changer->OnPauseClick();
    EXPECT_FALSE(panels[0]->activeSelf());
    EXPECT_FALSE(mask->activeSelf());
    // Compared with 0.4f because the scale comes back with float precision; as a double, 0.4f is
    // about 0.400000006, too far from 0.4 for this check.
    EXPECT_DOUBLE_EQ(world.time().timeScale, 0.4f);
    EXPECT_TRUE(audio->BGsource->isPlaying());
    // Both presses report the same event, the one that resumes included.
    EXPECT_EQ(eventNames(),
              (std::vector<std::string>{"level_started_Pause_0", "level_started_Pause_0"}));
    EXPECT_EQ(adWarnings(),
              (std::vector<GameplayAdLink::Warning>(2, GameplayAdLink::Warning::Selection)));
}

TEST_F(OutcomeTest, ResumeAlwaysPlaysAtFullSpeed) {
    startLevel(0);
    play();
    // Unlike a second pause press, resume does not bring this 0.4 back but sets the scale to 1.
    world.setTimeScale(0.4);
    changer->OnPauseClick();
    changer->OnResumeClick();
    EXPECT_FALSE(panels[0]->activeSelf());
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(eventNames().back(), "level_started_OnResume_0");
}

TEST_F(OutcomeTest, HelpTogglesItsPanelTheMaskAndPlay) {
    startLevel(0);
    play();
    changer->OnHelpClick();
    EXPECT_TRUE(panels[4]->activeSelf());
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_EQ(world.time().timeScale, 0);
    changer->OnHelpClick();
    EXPECT_FALSE(panels[4]->activeSelf());
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(world.time().timeScale, 1);
}

// A level and the one that follows it: 8 moves on to 9, while 9, the last, stays at 9.
struct NextCase {
    int level;
    int next;
};

class NextButtonTest : public OutcomeTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextButtonTest, MovesOnAndStoresTheLevelButTheLastLevelPlaysAgain) {
    world.prefs().setInt(Level_Changer::kCurrentLevelKey, GetParam().level);
    startLevel(GetParam().level);
    play();
    changer->LevelCompleted(0, true, -1);
    changer->OnNextCLilck();
    EXPECT_EQ(Level_Manager::levels, GetParam().next);
    EXPECT_EQ(world.prefs().getInt(Level_Changer::kCurrentLevelKey), GetParam().next);
    EXPECT_EQ(eventNames().back(), "level_started_OnNext_" + std::to_string(GetParam().next));
    EXPECT_TRUE(loadingImage->activeSelf());
    // Completion had stopped time. It must run again here, because the loading bar fills in game
    // time.
    EXPECT_EQ(world.time().timeScale, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, NextButtonTest,
                         ::testing::Values(NextCase{0, 1}, NextCase{8, 9}, NextCase{9, 9}));

// The ad flag decides only whether the line is logged; the event is the same with or without it.
struct LeaveCase {
    bool restart;
    bool ad;
    const char* line;
    const char* event;
};

class LeaveTest : public OutcomeTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, RestartAndMenuReportThemselves) {
    world.prefs().setInt(Level_Changer::kCurrentLevelKey, 5);
    startLevel(5);
    const LeaveCase& c = GetParam();
    if (c.restart)
        changer->OnRestartClick(c.ad);
    else
        changer->OnMainMenuClick(c.ad);
    EXPECT_EQ(countLine(c.line), c.ad ? 1u : 0u);
    EXPECT_EQ(eventNames().back(), c.event);
    // Leaving keeps the current level, so a restart plays the same one.
    EXPECT_EQ(Level_Manager::levels, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LeaveTest,
    ::testing::Values(LeaveCase{true, true, "Restart Add", "level_started_OnRestart_5"},
                      LeaveCase{true, false, "Restart Add", "level_started_OnRestart_5"},
                      LeaveCase{false, true, "MainMenu Add", "level_started_MainMenu_5"},
                      LeaveCase{false, false, "MainMenu Add", "level_started_MainMenu_5"}));

TEST_F(OutcomeTest, ReviewStoresTheRatingAndOpensTheStorePage) {
    startLevel(0);
    changer->OnReview_Cick();
    EXPECT_EQ(world.prefs().getString(Level_Manager::isRated), "yes");
    // Stops the test on an empty list, where back() would be undefined.
    ASSERT_FALSE(world.device().openedUrls().empty());
    EXPECT_EQ(world.device().openedUrls().back(),
              "market://details?id=" + AGameUtils::PACKAGE_NAME);
}

TEST_F(OutcomeTest, ObjectivePanelButtonStartsPlay) {
    startLevel(0);
    // The mask is switched on by hand, so that its hiding can be seen.
    mask->setActive(true);
    changer->OK_run(panels[8]->ref());
    EXPECT_FALSE(panels[8]->activeSelf());
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_TRUE(world.log().contains("OK"));
}

}  // namespace
}  // namespace level_test
