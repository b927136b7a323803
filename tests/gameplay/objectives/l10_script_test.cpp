/*
 * Plays a two-delivery level from the first banner line to the payout. Hitching the trolley shows
 * the first destination, reaching that shows the second one and the buyers, and reaching the
 * second completes the level. The stages are checked one frame after their trigger and the banner
 * text after settle(), because a new line needs time to slide in.
 */
#include "gameplay/objectives/l10_script.h"
#include "gameplay/level/level_table.h"
#include "tests/gameplay/objectives/objective_fixture.h"

namespace objectives_test {
namespace {

TEST_F(ObjectiveTest, L10DeliversTwiceAndClearsBannerZeroInTheFrameItReports) {
    buildScene(true);
    fw::GameObject& first = destination("Market");
    fw::GameObject& second = destination("Farm");
    fw::GameObject& buyers = inactive("Buyers");
    auto& s = script<L10_Script>([&](L10_Script& l) {
        l.Objectives_Text = {"hitch the trolley", "go to the market", "bring it home"};
        l.Activities = {vehicles[0]->ref(), first.ref(), second.ref(), buyers.ref()};
    });
    settle();
    EXPECT_TRUE(highlighted(*tools[4]));

    machinery(0)._machineType = MachineType::Trolly;
    world.frame();
    EXPECT_TRUE(first.activeSelf());
    EXPECT_EQ(money(), 100);
    settle();
    EXPECT_EQ(banner(0), "go to the market");

    reach(first);
    world.frame();
    EXPECT_TRUE(second.activeSelf());
    EXPECT_TRUE(buyers.activeSelf());
    EXPECT_EQ(money(), 200);
    settle();
    EXPECT_EQ(banner(0), "bring it home");

    reach(second);
    world.frame();
    EXPECT_TRUE(s.levelComplete);
    EXPECT_EQ(completions(), 1u);
    // No settle() comes before this check: the text must change in the reporting frame itself,
    // even though the banner is released in that same frame.
    EXPECT_EQ(banner(0), "DONE");
    EXPECT_FALSE(hud->banners[0].used);
    EXPECT_EQ(money(), 300);

    run(Level_Manager::kLevelEndDelay + 0.1);
    EXPECT_EQ(money(), 300 + L10_Script::kLevelScore + LevelTable::active().at(kLevel)->reward);
    EXPECT_EQ(completions(), 1u);
}

}  // namespace
}  // namespace objectives_test
