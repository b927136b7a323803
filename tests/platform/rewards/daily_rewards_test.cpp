/*
 * DailyRewards is tested inside a real World whose calendar the fixture controls. Tests move the
 * time with at(), claim prizes and check the day given, the state of each day and the panel's
 * objects. Claims are kept under the world's data folder, so building a second World over the same
 * folder plays the part of a restarted program.
 */
#include "platform/rewards/daily_rewards.h"
#include "platform/core/class_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/prefs/preferences.h"

namespace fw {
namespace {

// One day in milliseconds, the unit of all times here.
constexpr std::int64_t kDay = 86'400'000;
// 2026-12-23 12:00 UTC.
constexpr std::int64_t kNoon = 20'445 * kDay + kDay / 2;

class DailyRewardsTest : public ::testing::Test {
  protected:
    DailyRewardsTest() {
        // onClaimPrize and instance are static and outlive a world, so class state is restored
        // both before and after each test.
        fw::restoreClassState();
        // The folder is named after the test, so an interrupted run may have left old claims in
        // it.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        makeWorld();
    }
    ~DailyRewardsTest() override {
        // The world goes first, while the folder it uses still exists.
        world_.reset();
        fw::restoreClassState();
        std::filesystem::remove_all(dir_);
    }

    void makeWorld() {
        // The old world must be gone before a new one opens the same folder.
        world_.reset();
        WorldConfig config;
        config.dataDir = dir_.string();
        world_ = std::make_unique<World>(std::move(config));
        // The source reads the fixture's fields at each call, so at() takes effect without
        // building a new world.
        world_->device().setCalendarSource([this] { return CalendarTime{now_, offset_}; });
        // The world owns the component; each makeWorld() replaces this pointer and ends the life
        // of the previous one.
        calendar_ = &world_->createObject("Calendar").addComponent<DailyRewards>();
    }

    // Leaving out the offset sets it back to UTC.
    void at(std::int64_t ms, int offsetMinutes = 0) {
        now_ = ms;
        offset_ = offsetMinutes;
    }

    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() /
        ("fw_rewards_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::int64_t now_ = kNoon;
    int offset_ = 0;
    std::unique_ptr<World> world_;
    DailyRewards* calendar_ = nullptr;
};

TEST_F(DailyRewardsTest, LocalDayFollowsTheOffsetAcrossMidnight) {
    struct Case {
        std::int64_t ms;
        int offset;
        std::int64_t day;
    };
    // Days round down, also below zero: 30 minutes minus 60 is -30 minutes, which is day -1, where
    // plain integer division would give 0.
    const std::vector<Case> cases = {
        {0, 0, 0},
        {kDay - 1, 0, 0},
        {kDay, 0, 1},
        {kDay - 60'000, 1, 1},   // 23:59 UTC is already tomorrow one minute east.
        {30 * 60'000, -60, -1},  // 00:30 UTC is still yesterday an hour west.
        {-1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyRewards::LocalDay(c.ms, c.offset), c.day) << c.ms << " " << c.offset;
}

TEST_F(DailyRewardsTest, GetRewardLooksUpDaysOneToSeven) {
    calendar_->rewards = {{"coins", 10}, {"gems", 2}, {"coins", 50}};
    struct Case {
        int day;
        std::string unit;
        int reward;
    };
    // Only three rewards are set, so day 4 is within the week but has none; 0 and 8 lie outside
    // it. All three give an empty reward.
    const std::vector<Case> cases = {{1, "coins", 10}, {2, "gems", 2}, {3, "coins", 50},
                                     {4, "", 0},       {0, "", 0},     {8, "", 0}};
    for (const Case& c : cases) {
        DailyReward r = calendar_->GetReward(c.day);
        EXPECT_EQ(r.unit, c.unit) << c.day;
        EXPECT_EQ(r.reward, c.reward) << c.day;
    }
}

TEST_F(DailyRewardsTest, OneClaimPerCalendarDayRaisingTheDay) {
    std::vector<int> claimed;
    DailyRewards::onClaimPrize.add([&](int day) { claimed.push_back(day); });

    EXPECT_EQ(calendar_->ClaimableDay(), 1);
    EXPECT_TRUE(calendar_->ClaimPrize());
    EXPECT_FALSE(calendar_->ClaimPrize());
    at(kNoon + kDay / 2 - 1);  // 23:59:59.999 of the same day.
    EXPECT_FALSE(calendar_->ClaimPrize());
    // The one millisecond left is rounded up to a full second, so the countdown reaches 0 only
    // when a claim is possible.
    EXPECT_EQ(calendar_->SecondsUntilNextClaim(), 1);
    at(kNoon + kDay / 2);  // Midnight.
    EXPECT_EQ(calendar_->SecondsUntilNextClaim(), 0);
    EXPECT_TRUE(calendar_->ClaimPrize());

    // The two refused claims did not call the handler.
    EXPECT_EQ(claimed, (std::vector<int>{1, 2}));
    EXPECT_EQ(calendar_->StateOf(1), DailyRewards::DayState::Claimed);
    EXPECT_EQ(calendar_->StateOf(2), DailyRewards::DayState::Claimed);
    EXPECT_EQ(calendar_->StateOf(3), DailyRewards::DayState::Waiting);
}

// Claims on the given days (offsets from the first) and the day each claim gives.
TEST_F(DailyRewardsTest, RunsAdvanceDailyBreakOnAMissedDayAndWrapAfterSeven) {
    struct Case {
        const char* name;
        std::vector<int> claimDays;
        std::vector<int> expected;
    };
    // A run goes on only if the next claim falls on the following day: claims on days 0, 1 and 3
    // give 1, 2 and then 1 again. The eighth daily claim starts over at 1.
    const std::vector<Case> cases = {
        {"daily", {0, 1, 2, 3}, {1, 2, 3, 4}},
        {"missed day", {0, 1, 3}, {1, 2, 1}},
        {"wrap", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 1, 2}},
        {"long gap", {0, 30}, {1, 1}},
    };
    for (const Case& c : cases) {
        // The cases share one calendar, and each starts again at day 0. Without the reset, the
        // last claim of the case before would lie in the future and block the first one here.
        calendar_->Reset();
        std::vector<int> got;
        std::uint64_t id = DailyRewards::onClaimPrize.add([&](int day) { got.push_back(day); });
        for (int d : c.claimDays) {
            at(kNoon + d * kDay);
            EXPECT_TRUE(calendar_->ClaimPrize()) << c.name << " day " << d;
        }
        // The handler refers to got, which ends with this pass, so it has to be removed first.
        DailyRewards::onClaimPrize.remove(id);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(DailyRewardsTest, ACalendarSetBackGivesNoSecondClaim) {
    at(kNoon + 3 * kDay);
    ASSERT_TRUE(calendar_->ClaimPrize());
    // Two days before the last claim, nothing can be claimed.
    at(kNoon + kDay);
    EXPECT_EQ(calendar_->ClaimableDay(), 0);
    EXPECT_FALSE(calendar_->ClaimPrize());
}

TEST_F(DailyRewardsTest, ClaimsSurviveANewProcessOverTheSameData) {
    ASSERT_TRUE(calendar_->ClaimPrize());
    makeWorld();
    EXPECT_EQ(calendar_->ClaimableDay(), 0);
    // The time moves on before the restart, so the new world finds yesterday's claim and offers
    // day 2.
    at(kNoon + kDay);
    makeWorld();
    EXPECT_EQ(calendar_->ClaimableDay(), 2);
}

TEST_F(DailyRewardsTest, PanelShowsRewardsClaimsButtonAndTimer) {
    World& w = *world_;
    // This is a second component beside the fixture's; instance is expected to refer to this one
    // below.
    GameObject& panel = w.createObject("Panel");
    auto& calendar = panel.addComponent<DailyRewards>();
    Text& day1 = w.createObject("Day1", &panel).addComponent<Text>();
    GameObject& marker1 = w.createObject("Claimed1", &panel);
    GameObject& button = w.createObject("Claim", &panel);
    Text& timer = w.createObject("Timer", &panel).addComponent<Text>();
    calendar.dayTexts = {&day1};
    calendar.claimedMarkers = {&marker1};
    calendar.claimButton = &button;
    calendar.timerText = &timer;
    // 3,723,000 ms is 3600 + 120 + 3 seconds, shown as 01:02:03 once the prize is claimed.
    at(kNoon + kDay / 2 - 3'723'000);  // 1 h 2 min 3 s before midnight.

    w.runFrames(2);
    EXPECT_EQ(day1.text, "10 coins");
    EXPECT_FALSE(marker1.activeSelf());
    EXPECT_TRUE(button.activeSelf());
    // The timer stays blank while a prize can be claimed.
    EXPECT_EQ(timer.text, "");

    ASSERT_TRUE(calendar.ClaimPrize());
    // The panel is brought up to date by running a frame, so the marker, button and timer are
    // checked after one.
    w.runFrames(1);
    EXPECT_TRUE(marker1.activeSelf());
    EXPECT_FALSE(button.activeSelf());
    EXPECT_EQ(timer.text, "01:02:03");
    EXPECT_EQ(DailyRewards::instance.get(), &calendar);
    calendar.timerPrefix = "Next reward in ";
    w.runFrames(1);
    EXPECT_EQ(timer.text, "Next reward in 01:02:03");
}

}  // namespace
}  // namespace fw
