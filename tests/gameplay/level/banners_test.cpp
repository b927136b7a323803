/*
 * Checks the timed banner sequence of the level manager: typing out the objective, the pause after
 * it, the tutorial banner, the return of the HUD and the sounds on the way. SetUp brings a full
 * scene to life and runs one frame; the tests then call ShowUI_Banners and move the game clock to
 * just before and just after each expected change. Sounds are counted on the audio manager's
 * source, and UI_updated marks a sequence as finished.
 */
#include "tests/gameplay/level/level_fixture.h"

namespace level_test {
namespace {

// Frames of 10 ms, so every typing step of 90 ms ends exactly on a frame.
class BannersTest : public LevelTest {
  protected:
    BannersTest() : LevelTest(steppedBy(0.01)) {}

    void SetUp() override {
        // Long clips, so every sound played stays counted on the source.
        fw::AudioClips::setLength("typing", 1000);
        // The lengths are set before any sound can play; a clip that ended during a test would
        // lower the count being compared.
        fw::AudioClips::setLength("done", 1000);
        build();
        start();
        world.frame();  // The audio manager takes its source when it starts.
    }
    const std::string kObjective = "Plow the wheat field";  // 20 characters.
};

TEST_F(BannersTest, ObjectiveIsTypedOneCharacterWithOneSoundEvery90msThenTheTutorialFollows) {
    ASSERT_EQ(kObjective.size(), 20u);
    const double t0 = world.time().time;
    manager->ShowUI_Banners(kObjective, "Drive to the plow", "");
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(objBanner->activeSelf());
    EXPECT_FALSE(objBanner->getComponent<ObjectiveBanner>()->timerDisable);
    for (std::size_t k = 1; k <= 20; ++k) {
        // The first character appears at t0 and character k at t0 + 0.09 * (k - 1), so the
        // twentieth is due at 1.71 s.
        runUntil(t0 + 0.09 * static_cast<double>(k - 1));
        EXPECT_EQ(objText->text, kObjective.substr(0, k)) << "step " << k;
        EXPECT_EQ(sfx->oneShotCount(), k);
    }
    runUntil(t0 + 1.8);
    EXPECT_EQ(objText->text, kObjective);
    EXPECT_EQ(sfx->oneShotCount(), 20u);
    // Typing takes 20 * 0.09 = 1.8 s and the full text then stays for 3 s, so the switch is due at
    // 4.8 s. Nothing may have changed at 4.75 s.
    runUntil(t0 + 4.75);
    EXPECT_FALSE(tutorialBanner->activeSelf());
    EXPECT_FALSE(manager->UI_updated);
    runUntil(t0 + 4.8);
    EXPECT_TRUE(tutorialBanner->activeSelf());
    EXPECT_EQ(tutorialText->text, "Drive to the plow");
    EXPECT_FALSE(objBanner->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(manager->UI_updated);
}

TEST_F(BannersTest, OnlyAMessageHidesBothBannersAndShowsTheHudAtOnce) {
    // Everything starts the opposite way round, so each check below needs a real change.
    hud->setActive(false);
    objBanner->setActive(true);
    tutorialBanner->setActive(true);
    manager->ShowUI_Banners("", "", "done");
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(objBanner->activeSelf());
    EXPECT_FALSE(tutorialBanner->activeSelf());
    EXPECT_TRUE(manager->UI_updated);
    EXPECT_EQ(sfx->oneShotCount(), 0u) << "the first sequence plays no completion sound";
}

TEST_F(BannersTest, ObjectiveWithMessageClosesTwoSecondsAfterTyping) {
    manager->ShowUI_Banners("Go", "", "x");
    runGame(0.18);  // Both characters typed.
    // Two characters take 0.18 s and the banner stays for 2 s more, so it closes at 2.18 s. The
    // first wait ends shortly before that, at about 2.14 s, and the second at about 2.25 s.
    runGame(1.95);
    EXPECT_TRUE(objBanner->activeSelf());
    runGame(0.1);
    EXPECT_FALSE(objBanner->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(manager->UI_updated);
}

TEST_F(BannersTest, ANewSequenceReplacesARunningOneAndTheCompletionSoundNeedsAFinishedOne) {
    manager->ShowUI_Banners("Long objective text", "Tutorial", "");
    runGame(0.2);
    const std::size_t typed = sfx->oneShotCount();
    manager->ShowUI_Banners("", "Second", "");
    EXPECT_EQ(sfx->oneShotCount(), typed) << "still running: no completion sound";
    EXPECT_EQ(tutorialText->text, "Second");
    // The old objective has 19 characters, so if it were still running it would finish typing
    // after 1.71 s and put "Tutorial" up 3 s later. Five seconds are enough to expose that.
    runGame(5);
    EXPECT_EQ(sfx->oneShotCount(), typed) << "the first sequence typed no further";
    EXPECT_EQ(tutorialText->text, "Second");
    manager->ShowUI_Banners("", "", "m");
    EXPECT_EQ(sfx->oneShotCount(), typed + 1) << "the finished sequence earns TaskComplete";
}

TEST_F(BannersTest, TypingStandsStillWhileTheGameIsPaused) {
    manager->ShowUI_Banners("Paused", "", "");
    world.setTimeScale(0);
    // Real time is needed here, because runGame() gives up after one frame while the time scale is
    // zero.
    runReal(2);
    EXPECT_EQ(objText->text, "P");
    world.setTimeScale(1);
    // The second character is due after 0.09 s of game time, so the two paused seconds must not
    // have counted towards it.
    runGame(0.1);
    EXPECT_EQ(objText->text, "Pa");
}

TEST_F(BannersTest, MultiByteCharactersAreTypedWhole) {
    // The accented letter takes two bytes in UTF-8, so these five bytes make three characters,
    // three typing steps and three sounds. Cutting by bytes would show half a letter.
    manager->ShowUI_Banners("\xC3\xA9t\xC3\xA9", "", "");
    EXPECT_EQ(objText->text, "\xC3\xA9");
    runGame(0.09);
    EXPECT_EQ(objText->text, "\xC3\xA9t");
    runGame(0.09);
    EXPECT_EQ(objText->text, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(sfx->oneShotCount(), 3u);
}

TEST_F(BannersTest, NoSoundsWhileSoundIsOff) {
    // The preference is set after start(), so it has to be honoured when sounds are played and not
    // just read at load.
    world.prefs().setInt(Level_Manager::isSound_Disable, 1);
    manager->ShowUI_Banners("Quiet", "", "");
    runGame(1);
    EXPECT_EQ(objText->text, "Quiet");
    EXPECT_EQ(sfx->oneShotCount(), 0u);
}

TEST_F(BannersTest, DirectBannersSetTheirTextAndShow) {
    // No frame is run, so both banners must show their whole text at once, without typing, and
    // neither call may hide the other's banner.
    manager->ShowObjective_Banner("A");
    manager->ShowTutorial_Banner("B");
    EXPECT_TRUE(objBanner->activeSelf());
    EXPECT_TRUE(tutorialBanner->activeSelf());
    EXPECT_EQ(objText->text, "A");
    EXPECT_EQ(tutorialText->text, "B");
}

}  // namespace
}  // namespace level_test
