// The boot timeline on the game's boot scene with shipped files written per test: the deadline
// and its extensions, the loading words, and a second boot scene in the same process.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/ui/text.h"
#include "platform/device/device.h"
#include "tests/startup/boot/startup_fixture.h"

namespace fw::test {
namespace {

class BootTest : public StartupTest {
  protected:
    // A local document with no account address: no request, the deadline decides.
    void shipLocalDocument() {
        writeEncrypted("streaming/FieldworkUserDetails.xml", xmlOf(fullDocument("", "")));
    }
    Quorvanelocal& boot() { return *Quorvanelocal::Quorvanelocal_ins.get(); }
    void loadBoot() {
        world().loadScene("Boot");
        world().runFrames(3);
        ASSERT_TRUE(Quorvanelocal::Quorvanelocal_ins);
    }
    // Runs frames until the active scene is `name`; the game time then, or -1.
    double timeUntilScene(const std::string& name, double limit) {
        while (world().time().time < limit) {
            world().frame();
            if (world().activeScene()->name() == name) return world().time().time;
        }
        return -1;
    }
};

TEST_F(BootTest, DeadlineHandsOffOneSecondLaterAndExtensionsMoveIt) {
    struct Case {
        float extension;
        double handOff;
    } cases[] = {{0, 26}, {5, 31}, {8, 34}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        TearDown();
        SetUp();
        shipLocalDocument();
        loadBoot();
        if (c.extension > 0) boot().setnextscentimer(c.extension);
        double at = timeUntilScene("AfterBoot", 60);
        EXPECT_NEAR(at, c.handOff, 0.1);
        EXPECT_EQ(count("nextscene"), 1);
        EXPECT_EQ(count("Start-up ad step"), 1);
    }
}

TEST_F(BootTest, StoppedGameTimeHoldsTheDeadline) {
    shipLocalDocument();
    loadBoot();
    world().runFor(10);
    world().setTimeScale(0);
    world().runFor(30);
    EXPECT_FALSE(logged("nextscene"));
    world().setTimeScale(1);
    EXPECT_GT(timeUntilScene("AfterBoot", 60), 0);
}

TEST_F(BootTest, LoadingWordsSplitAtEveryLineFeed) {
    shipLocalDocument();
    writeEncrypted("streaming/FieldworkLoadText.txt", "Ploughing\nSowing\n");
    loadBoot();
    world().runFor(0.5);
    EXPECT_EQ(boot().loading_Words, (std::vector<std::string>{"Ploughing", "Sowing", ""}));
    world().runFor(1);  // The first word shows 1 s after the words were read.
    EXPECT_NE(boot().load_Text->text, "Loading...");
    std::set<std::string> shown;
    for (int i = 0; i < 200; ++i) {
        boot().loadstrings();
        shown.insert(boot().load_Text->text);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"Ploughing...", "Sowing...", "..."}));
}

TEST_F(BootTest, MissingShippedFilesLeaveTheSceneAsItIs) {
    shipLocalDocument();
    loadBoot();
    world().runFor(3);
    EXPECT_EQ(boot().load_Text->text, "Loading...");
    EXPECT_FALSE(world().find("Canvas/Disclaimer")->activeSelf());
    int missing = 0;
    for (const auto& l : world().log().lines()) missing += l.text.starts_with("filenotfound");
    EXPECT_EQ(missing, 2);  // The loading words and the disclaimer.
}

TEST_F(BootTest, SecondBootSceneSkipsTheSequenceAndNeverHandsOff) {
    shipLocalDocument();
    loadBoot();
    ASSERT_GT(timeUntilScene("AfterBoot", 60), 0);
    int parsed = count("localadscomplete");
    world().loadScene("Boot");
    world().runFor(40);
    EXPECT_EQ(world().activeScene()->name(), "Boot");
    EXPECT_EQ(count("localadscomplete"), parsed);
    EXPECT_EQ(count("nextscene"), 1);
    EXPECT_EQ(count("NET (((((((((((((((((((((((((    = False"), 2);  // Checked again.
}

}  // namespace
}  // namespace fw::test
