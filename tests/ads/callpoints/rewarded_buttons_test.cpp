/*
 * Checks the two places where a watched video pays out. A WatchVideoCaller subscribes to the
 * controller's static videocomplete event when its video is shown, and give_Reward then makes it
 * add 100 to its own total and store that in TotalEarning. A RewardedVideoManger instead reads
 * unlockedlevel during frames, activates the offer button at that index and raises the level by
 * one on CompleteReward. Both share the world's preferences, so the tests set and read those
 * around the calls.
 */
#include <string>
#include <vector>

#include "ads/callpoints/rewarded_video_manger.h"
#include "ads/callpoints/watch_video_caller.h"
#include "platform/prefs/preferences.h"
#include "tests/ads/callpoints/callpoints_fixture.h"

namespace fw::test {
namespace {

class WatchVideoTest : public CallPointsTest {
  protected:
    WatchVideoTest() {
        objectWith<AdsMainManagerController>("AdManager");
        world().frame();
    }
    // The component belongs to the world object, so the returned reference is good only until that
    // object is destroyed.
    WatchVideoCaller& button(const std::string& name) {
        return *objectWith<WatchVideoCaller>(name).getComponent<WatchVideoCaller>();
    }
    // Stands for a video watched to its end. It needs a live controller, as the result of live()
    // is used directly.
    void reward() { AdsMainManagerController::live()->give_Reward(); }
};

TEST_F(WatchVideoTest, EachButtonStoresItsOwnRunningTotal) {
    // The stored 1000 is overwritten, not added to: the button counts from 0, so two rewards leave
    // 200 and not 1200.
    world().prefs().setInt("TotalEarning", 1000);
    WatchVideoCaller& a = button("A");
    a.showvideo();
    reward();
    a.showvideo();
    reward();
    EXPECT_EQ(world().prefs().getInt("TotalEarning"), 200);

    WatchVideoCaller& b = button("B");  // Its subscription replaces A's.
    b.showvideo();
    reward();
    EXPECT_EQ(a.earned(), 200);
    EXPECT_EQ(b.earned(), 100);
    EXPECT_EQ(world().prefs().getInt("TotalEarning"), 100);
}

TEST_F(WatchVideoTest, OneSubscriptionPerShowAndNoneForARemovedButton) {
    WatchVideoCaller& a = button("A");
    a.showvideo();
    a.showvideo();
    // Showing twice before a reward must not subscribe twice, or the single reward below would pay
    // 200.
    EXPECT_EQ(AdsMainManagerController::videocomplete.size(), 1u);
    reward();
    EXPECT_EQ(a.earned(), 100);

    world().destroy(a.gameObject());
    world().frame();
    // The total stays at 100, since the handler of a destroyed button no longer runs.
    reward();
    EXPECT_EQ(world().prefs().getInt("TotalEarning"), 100);
}

TEST_F(WatchVideoTest, WithoutAControllerNothingIsSubscribed) {
    AdsMainManagerController::live()->gameObject().setActive(false);
    world().destroy(AdsMainManagerController::live()->gameObject());
    // Destruction takes effect with the frame, after which showvideo finds no controller.
    world().frame();
    const std::size_t from = mark();
    button("A").showvideo();
    EXPECT_EQ(count("Ads Not Initialized", from), 1);
    EXPECT_EQ(AdsMainManagerController::videocomplete.size(), 0u);
}

class RewardedVideoMangerTest : public CallPointsTest {
  protected:
    // A manager with `entries` offer buttons, run for one frame with "unlockedlevel" = value.
    RewardedVideoManger& managerWith(int entries) {
        // The caller sets unlockedlevel and runs the frames itself. Entries are filled in before
        // the first frame, when the manager has not yet looked at them.
        GameObject& root = world().createObject("Offers");
        auto& m = root.addComponent<RewardedVideoManger>();
        for (int i = 0; i < entries; ++i) {
            GameObject& e = world().createObject("Offer" + std::to_string(i), &root);
            e.addComponent<Button>();
            m.offerButtons.push_back(e.ref());
        }
        return m;
    }
    static std::vector<bool> shown(const RewardedVideoManger& m) {
        std::vector<bool> out;
        for (const ObjectRef& e : m.offerButtons) out.push_back(e->activeSelf());
        return out;
    }
};

TEST_F(RewardedVideoMangerTest, OnlyTheEntryAtTheUnlockedCountIsOffered) {
    struct Case {
        int entries;
        int unlocked;
        int offered;  // Index of the one active entry and of rewardedVideo; -1: none.
    };
    // Covers both ends of the list and counts outside it: -1, 10 of 10 and 7 of 5 offer nothing.
    // With 12 entries, indices 10 and 11 are activated but leave rewardedVideo empty.
    const Case cases[] = {{10, 1, 1},   {10, 0, 0}, {10, 9, 9},   {10, 10, -1},
                          {10, -1, -1}, {5, 7, -1}, {12, 10, 10}, {12, 11, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, unlocked " +
                     std::to_string(c.unlocked));
        RewardedVideoManger& m = managerWith(c.entries);
        world().prefs().setInt("unlockedlevel", c.unlocked);
        world().frame();
        world().frame();
        // Comparing the whole list checks that the other entries are inactive, not just that the
        // right one is active.
        std::vector<bool> expected(static_cast<std::size_t>(c.entries), false);
        if (c.offered >= 0) expected[static_cast<std::size_t>(c.offered)] = true;
        EXPECT_EQ(shown(m), expected);
        // Only indices up to 9 hand out a button, and only for an existing entry.
        const bool button = c.offered >= 0 && c.offered <= 9;
        EXPECT_EQ(static_cast<bool>(m.rewardedVideo), button);
        if (button) {
            EXPECT_EQ(m.rewardedVideo->gameObject().ref(),
                      m.offerButtons[static_cast<std::size_t>(c.offered)]);
            // The offered button is handed out but can't be pressed yet.
            EXPECT_FALSE(m.rewardedVideo->interactable);
        }
        // The old manager must be gone before the next case changes unlockedlevel, which it would
        // otherwise still read.
        world().destroy(m.gameObject());
        world().frame();
    }
}

TEST_F(RewardedVideoMangerTest, ACompletedRewardUnlocksTheNextLevelAndMovesTheOffer) {
    RewardedVideoManger& m = managerWith(RewardedVideoManger::kOfferCount);
    world().prefs().setInt("unlockedlevel", 3);
    world().runFrames(2);
    m.ShowRewardedVideo();
    EXPECT_FALSE(m.IsVideoLoaded());
    // Called directly, so the reward step is tested without a loaded video: level 3 becomes 4.
    m.CompleteReward();
    EXPECT_EQ(world().prefs().getInt("unlockedlevel"), 4);
    // The offer moves with the next frame, when the raised level is read again.
    world().frame();
    EXPECT_EQ(m.rewardedVideo->gameObject().ref(), m.offerButtons[4]);
    EXPECT_TRUE(logged("Reward ad"));
    EXPECT_TRUE(logged("Complete Reward Complete"));
}

}  // namespace
}  // namespace fw::test
