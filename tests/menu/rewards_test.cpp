/*
 * Follows the menu's rewards from the panel that opens at a start to the coins that are stored.
 * WelcomeReward picks the first panel, and GetReward and RateMe lead on from it to the daily
 * reward. A claim travels separately, from DailyRewards through its static onClaimPrize event to
 * IntegrationDailyRewards, which adds to a stored total. The gift tests cover the stored time
 * format, the timer that uses it and the counting routine. Flags and stored values steer the first
 * panel, so tests set them before they build the panels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "menu/daily_reward_controller.h"
#include "menu/daily_reward_script.h"
#include "menu/gift_time.h"
#include "menu/integration_daily_rewards.h"
#include "menu/rate_me.h"
#include "menu/reward_ui_controller.h"
#include "menu/welcome_reward.h"
#include "platform/core/anim/animator.h"
#include "platform/core/ui/text.h"
#include "platform/device/device.h"
#include "platform/rewards/daily_rewards.h"
#include "startup/config/quorvane_ads.h"
#include "tests/menu/menu_fixture.h"

namespace fw::test {
namespace {

using KzvAdSdk::QuorvaneAds;
using RewardsTest = MenuTest;

// Borrowed pointers: the four panels are children of the object that holds welcome, so none should
// be used after that object is destroyed.
struct Panels {
    WelcomeReward* welcome;
    GameObject* welcomePanel;
    GameObject* rate;
    GameObject* dailyButton;
    GameObject* dailyPanel;
};

// Flags and stored marks must be set before this call, because the controller chooses its panel
// during the activation and the single frame run here.
Panels panels(MenuTest& t, World& w) {
    GameObject& root = t.object("Rewards", nullptr, false);
    Panels p;
    p.welcome = &root.addComponent<WelcomeReward>();
    p.welcomePanel = &t.object("Welcome", &root, false);
    p.rate = &t.object("Rate", &root, false);
    p.dailyButton = &t.object("DailyButton", &root, false);
    p.dailyPanel = &t.object("DailyPanel", &root, false);
    p.welcome->Welcome = p.welcomePanel;
    p.welcome->Rate = p.rate;
    p.welcome->DailyRewardButton = p.dailyButton;
    p.welcome->DailyRewardPanel = p.dailyPanel;
    root.setActive(true);
    w.frame();
    return p;
}

// The daily reward counts only when its button and its panel are both active; one without the
// other adds nothing. The order is fixed, so two open panels would give a list of two.
std::vector<const char*> shown(const Panels& p) {
    std::vector<const char*> names;
    if (p.welcomePanel->activeSelf()) names.push_back("welcome");
    if (p.rate->activeSelf()) names.push_back("rate");
    if (p.dailyButton->activeSelf() && p.dailyPanel->activeSelf()) names.push_back("daily");
    return names;
}

// The flags are static and outlast the objects of a case, so all three are written together and
// none carries over from the case before.
void setFlags(bool welcome, bool rate, bool daily) {
    QuorvaneAds::AD_WellcomeRewardFlag = welcome;
    QuorvaneAds::RatePanelMainD = rate;
    QuorvaneAds::AD_DailyRewardFlag = daily;
}

// Which panel opens at a menu start for each stored state and configuration.
TEST_F(RewardsTest, MenuStartOpensTheFirstPanelThatIsOfferedAndNotYetShown) {
    struct Case {
        const char* name;
        bool welcome, rate, daily;
        int welcomeShown, rateShown;
        std::vector<const char*> opens;
    };
    // A panel opens if its flag is on and its stored mark is 0, tried in the order welcome, rate,
    // daily. On the second start welcome is marked 1 and rate is still 0, so rate opens; with both
    // at 1 the daily reward is next. The daily reward has no mark in these cases.
    const std::vector<Case> cases = {
        {"first start", true, true, true, 0, 0, {"welcome"}},
        {"second start", true, true, true, 1, 0, {"rate"}},
        {"later starts", true, true, true, 1, 1, {"daily"}},
        {"welcome off", false, true, true, 0, 0, {"rate"}},
        {"daily only", false, false, true, 0, 0, {"daily"}},
        {"all off", false, false, false, 0, 0, {}},
    };
    for (const Case& c : cases) {
        setFlags(c.welcome, c.rate, c.daily);
        prefs().setInt("WellcomeReward", c.welcomeShown);
        prefs().setInt("RatePanal", c.rateShown);
        Panels p = panels(*this, world());
        EXPECT_EQ(shown(p), c.opens) << c.name;
        // The old root is destroyed and a frame is run before the next case builds another one.
        world().destroy(p.welcome->gameObject());
        world().frame();
    }
    // With every flag off, a start must not write a mark for a panel it did not open. hasKey is
    // used because a stored 0 and a missing key would look alike through a plain read.
    setFlags(false, false, false);
    prefs().deleteKey("WellcomeReward");
    prefs().deleteKey("RatePanal");
    (void)panels(*this, world());
    EXPECT_FALSE(prefs().hasKey("WellcomeReward"));
    EXPECT_FALSE(prefs().hasKey("RatePanal"));
}

// Opening a panel stores its mark at once, before the player answers it: welcome is already 1 here
// while rate is still 0.
TEST_F(RewardsTest, FirstStartChainsWelcomeRateAndDailyRewardWithTheStorePage) {
    setFlags(true, true, true);
    Panels p = panels(*this, world());
    ASSERT_EQ(shown(p), std::vector<const char*>{"welcome"});
    EXPECT_EQ(prefs().getInt("WellcomeReward"), 1);
    EXPECT_EQ(prefs().getInt("RatePanal"), 0);

    // mark() gives the present end of the log, so that logged() looks only at lines written after
    // this point.
    std::size_t from = mark();
    p.welcomePanel->setActive(false);  // The button's own binding.
    p.welcome->GetReward(0);
    EXPECT_EQ(shown(p), std::vector<const char*>{"rate"});
    EXPECT_EQ(prefs().getInt("RatePanal"), 1);
    EXPECT_TRUE(logged("RatePanelMainD true", from));

    // This RateMe sits on a separate object and is handed no pointer to the panels, so it has to
    // reach them through state shared with WelcomeReward.
    GameObject& rateButtons = object("RateButtons");
    rateButtons.addComponent<RateMe>().RateNow();
    EXPECT_TRUE(p.dailyPanel->activeSelf());
    EXPECT_TRUE(p.dailyButton->activeSelf());
    ASSERT_EQ(world().device().openedUrls().size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means the address begins
    // with this prefix. The rest of the address is not checked.
    EXPECT_EQ(world().device().openedUrls()[0].rfind("market://details?id=", 0), 0u);
    std::vector<std::string> flurry = eventNames("flurry");
    ASSERT_FALSE(flurry.empty());
    EXPECT_EQ(flurry.back(), "RateUs MainMenu");
}

// The skipped rate panel keeps its mark at 0, so it can still be offered on a later start if its
// flag is turned on.
TEST_F(RewardsTest, WithoutTheRatePanelClosingTheWelcomeGoesToTheDailyReward) {
    setFlags(true, false, true);
    Panels p = panels(*this, world());
    p.welcomePanel->setActive(false);
    p.welcome->GetReward(0);
    EXPECT_EQ(shown(p), std::vector<const char*>{"daily"});
    EXPECT_EQ(prefs().getInt("RatePanal"), 0);
}

// The mark is deleted on each pass because opening the rate panel sets it, and the second pass
// would then skip that panel.
TEST_F(RewardsTest, RateLaterOpensTheDailyRewardOnlyWhenOffered) {
    for (bool daily : {false, true}) {
        setFlags(false, true, daily);
        prefs().deleteKey("RatePanal");
        Panels p = panels(*this, world());
        object("Later").addComponent<RateMe>().RateLater();
        EXPECT_EQ(p.dailyPanel->activeSelf(), daily) << daily;
        EXPECT_TRUE(world().device().openedUrls().empty());
        world().destroy(p.welcome->gameObject());
        world().frame();
    }
}

// The event carries a day number counted from 1, so day 3 pays rewards[2], which is 50, and the
// total goes from 5 to 55. The balance under "money" stays at 100.
TEST_F(RewardsTest, AClaimAddsTheDaysRewardToTheStoredTotalNotToTheBalance) {
    GameObject& calendarObject = object("Calendar");
    auto& calendar = calendarObject.addComponent<DailyRewards>();
    calendar.rewards = {{"coins", 10}, {"coins", 20}, {"coins", 50}};
    GameObject& game = object("Integration");
    game.addComponent<IntegrationDailyRewards>();
    prefs().setInt("MY_REWARD_KEY", 5);
    prefs().setInt("money", 100);

    std::size_t from = mark();
    DailyRewards::onClaimPrize.fire(3);
    EXPECT_EQ(prefs().getInt("MY_REWARD_KEY"), 55);
    EXPECT_EQ(prefs().getInt("money"), 100);
    EXPECT_TRUE(logged("coins", from));
    EXPECT_TRUE(logged("50", from));

    // Turning the object off must drop its subscription and turning it on must restore it. The
    // repeated event therefore leaves 55, and the real claim of day 1 afterwards adds 10 to make
    // 65.
    game.setActive(false);  // Unsubscribed while disabled.
    DailyRewards::onClaimPrize.fire(3);
    EXPECT_EQ(prefs().getInt("MY_REWARD_KEY"), 55);
    game.setActive(true);
    ASSERT_TRUE(calendar.ClaimPrize());  // Day 1 of a new run.
    EXPECT_EQ(prefs().getInt("MY_REWARD_KEY"), 65);
}

// No frame is run, so both the opening of the calendar and the static reference to the script must
// be in place as soon as the click returns.
TEST_F(RewardsTest, TheDailyRewardButtonOpensTheCalendar) {
    GameObject& calendar = object("Calendar", nullptr, false);
    auto& script = object("DailyButton").addComponent<DailyRewardScript>();
    script.DailyReward = &calendar;
    script.OnDailyRewardButtonClicked();
    EXPECT_TRUE(calendar.activeSelf());
    EXPECT_EQ(DailyRewardScript::DailyReward_ins.get(), &script);
}

// Each time goes from milliseconds to the packed number, to text, and back again. The same offset
// has to be given to Encode and DecodeUnixMilliseconds for the original value to return.
TEST_F(RewardsTest, GiftTimesRoundTripThroughTheirStoredForm) {
    constexpr std::int64_t ms = 1'798'027'200'000;  // 2026-12-23 12:00 UTC.
    struct Case {
        GiftTime::Kind kind;
        int offset;
    };
    for (const Case& c : std::vector<Case>{{GiftTime::Kind::Local, 60},
                                           {GiftTime::Kind::Utc, 0},
                                           {GiftTime::Kind::Unspecified, -300}}) {
        std::int64_t binary = GiftTime::Encode(ms, c.kind, c.offset);
        EXPECT_EQ(GiftTime::KindOf(binary), c.kind);
        auto back = GiftTime::FromText(GiftTime::ToText(binary));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(GiftTime::DecodeUnixMilliseconds(*back, c.offset), ms);
    }
    // A local time keeps its UTC ticks under kind 2: the top bit makes the number negative.
    std::int64_t local = GiftTime::Encode(ms, GiftTime::Kind::Local);
    EXPECT_LT(local, 0);
    // The mask keeps the low 62 bits, which hold the ticks; the kind sits in the two bits above. A
    // tick is 100 nanoseconds, hence 10,000 to the millisecond.
    EXPECT_EQ(static_cast<std::uint64_t>(local) & ((std::uint64_t{1} << 62) - 1),
              static_cast<std::uint64_t>(GiftTime::kUnixEpochTicks + ms * 10'000));
    // Time 0 as UTC is kind 1 in the top two bits plus the ticks from year 1 to 1970.
    EXPECT_EQ(GiftTime::Encode(0, GiftTime::Kind::Utc),
              static_cast<std::int64_t>((std::uint64_t{1} << 62) + 621'355'968'000'000'000));
    // The whole text must be one number that fits: rejected are empty text, a sign without digits,
    // a trailing letter, a value beyond 64 bits and a leading space.
    for (const char* bad : {"", "-", "12a", "99999999999999999999", " 5"})
        EXPECT_FALSE(GiftTime::FromText(bad).has_value()) << bad;
}

// The calendar source reads now by reference, so adding to now moves the clock without running any
// frames. With no time stored yet, a reward is due at once and the wait is 0.
TEST_F(RewardsTest, GiftTimerWaitsItsIntervalOnTheWallCalendar) {
    std::int64_t now = 1'798'027'200'000;
    world().device().setCalendarSource([&now] { return CalendarTime{now, 120}; });
    auto& timer = object("Timer").addComponent<DailyRewardController>();
    EXPECT_TRUE(timer.CanRewardNow());
    EXPECT_DOUBLE_EQ(timer.TimeUntilReward(), 0);

    timer.ResetNextRewardTime();
    std::string stored = prefs().getString(DailyRewardController::kNextTimeKey);
    auto binary = GiftTime::FromText(stored);
    ASSERT_TRUE(binary.has_value()) << stored;
    EXPECT_EQ(GiftTime::KindOf(*binary), GiftTime::Kind::Local);
    // The default interval is six hours, 21,600 seconds. Moving the clock by exactly that much
    // makes the reward due, so the moment itself already counts.
    EXPECT_DOUBLE_EQ(timer.TimeUntilReward(), 6 * 3600.0);
    EXPECT_FALSE(timer.CanRewardNow());
    now += 6 * 3600 * 1000;
    EXPECT_TRUE(timer.CanRewardNow());

    // Both 20 and 50 are allowed results.
    for (int i = 0; i < 200; ++i) {
        int r = timer.GetRandomReward();
        ASSERT_GE(r, 20);
        ASSERT_LE(r, 50);
    }
}

// The first timer stays the instance and moves to the persistent scene. The second one's whole
// object is gone after the frame, so its reference must not be used from there on.
TEST_F(RewardsTest, ASecondGiftTimerRemovesItself) {
    auto& first = object("Timer1").addComponent<DailyRewardController>();
    GameObject& second = object("Timer2");
    second.addComponent<DailyRewardController>();
    world().frame();
    EXPECT_EQ(DailyRewardController::Instance.get(), &first);
    EXPECT_EQ(world().find("Timer2"), nullptr);
    EXPECT_EQ(first.gameObject().scene(), &world().persistentScene());
}

TEST_F(RewardsTest, GiftRoutineCountsInStepsOfTwoAndAddsTheValue) {
    // The root stays inactive until every field is set. The box begins hidden and the other three
    // visible, the reverse of what Reward has to show while it runs.
    GameObject& root = object("Gift", nullptr, false);
    auto& gift = root.addComponent<RewardUIController>();
    GameObject& box = object("Box", &root, false);
    GameObject& congrats = object("Congrats", &root);
    GameObject& sunburst = object("Sunburst", &root);
    GameObject& reward = object("Reward", &root);
    reward.addComponent<Animator>();
    Text& text = object("RewardText", &root).addComponent<Text>();
    gift.animatedGiftBox = &box;
    gift.congratsText = &congrats;
    gift.sunburst = &sunburst;
    gift.reward = &reward;
    gift.rewardText = &text;
    root.setActive(true);
    prefs().setInt("CoinValue", 3);

    gift.Reward(7);
    EXPECT_TRUE(gift.isRewarding);
    EXPECT_TRUE(box.activeSelf());
    EXPECT_FALSE(congrats.activeSelf());
    EXPECT_FALSE(reward.activeSelf());
    // While isRewarding is set, a further Reward and a Close must both do nothing: the root stays
    // open here, and the 100 never reaches the stored value.
    gift.Reward(100);  // Ignored while the first one runs.
    gift.Close();
    EXPECT_TRUE(root.activeSelf());

    std::vector<std::string> counted;
    // The limit of 420 frames ends the loop even if the routine never finishes. A text is recorded
    // only when it changes, so each step appears once however many frames it stays.
    for (int f = 0; f < 60 * 7 && gift.isRewarding; ++f) {
        world().frame();
        if (!text.text.empty() && (counted.empty() || counted.back() != text.text))
            counted.push_back(text.text);
    }
    // For 7 the count stops at 6, since the next step of two would pass the value. The stored
    // amount still grows by the full 7, from 3 to 10.
    EXPECT_EQ(counted, (std::vector<std::string>{"2", "4", "6"}));
    EXPECT_EQ(prefs().getInt("CoinValue"), 10);
    EXPECT_FALSE(gift.isRewarding);
    EXPECT_FALSE(box.activeSelf());
    EXPECT_TRUE(reward.activeSelf());
    EXPECT_TRUE(congrats.activeSelf());
    EXPECT_TRUE(sunburst.activeSelf());
    // Close takes effect now that the routine has ended.
    gift.Close();
    EXPECT_FALSE(root.activeSelf());
}

}  // namespace
}  // namespace fw::test
