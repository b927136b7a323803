/*
 * Checks how a full-screen ad in the sandbox reacts when the player answers it before its
 * configured answer is due. The fixture turns the show callbacks into words in `events`, with the
 * frame of each in `frames`, and play() runs one show from start to close, with or without an
 * early answer. answerShown() accepts or refuses an answer at once, but the steps that follow from
 * it run in a later frame, so tests advance the world before they look at the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/platform/adnet/adnet_fixture.h"

namespace fw::adnet {
namespace {

class AnswerTest : public AdnetTest {
  protected:
    ShowSteps steps() {
        ShowSteps s;
        s.opened = record("opened");
        s.leftApplication = record("left application");
        s.rewarded = record("rewarded");
        // Written by hand because this callback carries the answer to be logged. It pushes to both
        // lists, so that `frames` stays in step with `events` and frames.back() is the frame of
        // the last event.
        s.closed = [this](Answer a) {
            events.push_back("closed: " + std::string(answerName(a)));
            frames.push_back(world.time().currentFrame());
        };
        return s;
    }
    // Shows an ad of `kind` whose unit answers `configured` after 2 s; with `early`, the player
    // answers it after 0.5 s. Returns the callbacks seen within 5 s.
    std::vector<std::string> play(FullScreenKind kind, Answer configured,
                                  std::optional<Answer> early) {
        // Both lists are reset so that a run can be compared as a whole with the list of another
        // run.
        events.clear();
        frames.clear();
        sb.setAnswer(Network::AdMob, "unit", configured, 2.0);
        const double shownAt = world.time().unscaledTime;
        sb.show(Network::AdMob, "unit", kind, steps());
        if (early) {
            runFor(0.5);
            const std::size_t before = events.size();
            const std::int64_t frame = world.time().currentFrame();
            // Acceptance is immediate, the effect is not: the count must stay the same until the
            // world has run one more frame.
            EXPECT_TRUE(sb.answerShown(*early));
            EXPECT_EQ(events.size(), before) << "an answer runs in a later frame";
            world.frame();
            EXPECT_GT(events.size(), before);
            EXPECT_GT(frames.back(), frame);
            // Half a second plus the frame that played the answer, well below the configured 2 s.
            answeredAt = world.time().unscaledTime - shownAt;
        }
        // Runs far beyond the configured 2 s, so a configured answer that still fired after the
        // early one would show up as extra events.
        runFor(5);
        EXPECT_TRUE(sb.fullScreenOnScreen().empty());
        return events;
    }

    // Real seconds from the show to the first steps of the early answer. Runs without an early
    // answer leave it untouched, so read it right after one that has it.
    double answeredAt = 0;
};

TEST_F(AnswerTest, AnEarlyAnswerPlaysTheConfiguredAnswersSteps) {
    struct Case {
        FullScreenKind kind;
        Answer early;
        Answer sameAs;  // The configured answer with the same steps.
        std::vector<std::string> expected;
    };
    const auto I = FullScreenKind::Interstitial;
    const auto R = FullScreenKind::RewardedVideo;
    // The kinds differ in two rows: a rewarded video closed early counts as skipped, and Complete
    // adds "rewarded" for a video while an interstitial has no such step.
    const Case cases[] = {
        {I, Answer::Close, Answer::Close, {"opened", "closed: close"}},
        {I, Answer::Click, Answer::Click, {"opened", "left application", "closed: click"}},
        {I, Answer::Complete, Answer::Complete, {"opened", "closed: complete"}},
        {I, Answer::Skip, Answer::Skip, {"opened", "closed: skip"}},
        {R, Answer::Close, Answer::Skip, {"opened", "closed: skip"}},
        {R, Answer::Click, Answer::Click, {"opened", "left application", "closed: click"}},
        {R, Answer::Complete, Answer::Complete, {"opened", "rewarded", "closed: complete"}},
        {R, Answer::Skip, Answer::Skip, {"opened", "closed: skip"}},
    };
    for (const Case& c : cases) {
        const std::string name =
            std::string(kindName(c.kind)) + " answered " + std::string(answerName(c.early));
        const std::vector<std::string> configured = play(c.kind, c.sameAs, std::nullopt);
        EXPECT_EQ(configured, c.expected) << name << " (configured)";
        // The configured answer is the opposite one, so it must not come after the early one.
        const Answer other = c.sameAs == Answer::Complete ? Answer::Click : Answer::Complete;
        // For an early Complete the configured answer is Click, for the others Complete. If it
        // came through as well, its own "closed" would be in the list.
        const std::vector<std::string> early = play(c.kind, other, c.early);
        EXPECT_EQ(early, c.expected) << name;
        EXPECT_LT(answeredAt, 2.0) << name << ": before the show time is over";
    }
}

TEST_F(AnswerTest, AClickedAdClosesAfterTheClickAwayTime) {
    sb.show(Network::AdMob, "unit", FullScreenKind::Interstitial, steps());
    runFor(0.5);
    ASSERT_TRUE(sb.answerShown(Answer::Click));
    world.frame();
    const double leftAt = world.time().unscaledTime;
    ASSERT_EQ(sb.fullScreenOnScreen().size(), 1u);
    EXPECT_EQ(sb.fullScreenOnScreen()[0].state, FullScreenState::LeftApplication);
    EXPECT_FALSE(sb.answerShown(Answer::Close)) << "already answered";
    // Half the click-away time keeps the ad up; the full time after that makes 1.5 times in total,
    // enough for the close.
    runFor(kClickAwaySeconds * 0.5);
    EXPECT_EQ(sb.fullScreenOnScreen().size(), 1u);
    runFor(kClickAwaySeconds);
    EXPECT_TRUE(sb.fullScreenOnScreen().empty());
    EXPECT_GE(world.time().unscaledTime - leftAt, kClickAwaySeconds);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "left application", "closed: click"}));
}

TEST_F(AnswerTest, ClosingARewardedVideoOnceItsShowTimeIsOverCompletesIt) {
    sb.setAnswer(Network::AdMob, "unit", Answer::Skip, 2.0);
    bool answered = false;
    // Posted before the show, so it runs first in the frame its show time is over.
    sb.post(2.0, [&] { answered = sb.answerShown(Answer::Close); });
    // The configured Skip and the posted Close fall due together after 2 s. The Close is taken
    // first and, as the show time is over, turns into Complete: the reward is given and the Skip
    // no longer plays.
    sb.show(Network::AdMob, "unit", FullScreenKind::RewardedVideo, steps());
    runFor(5);
    EXPECT_TRUE(answered);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded", "closed: complete"}));
}

TEST_F(AnswerTest, NothingUpOrAnsweredTwiceIsRefused) {
    EXPECT_FALSE(sb.answerShown(Answer::Close)) << "no ad up";
    sb.show(Network::AdMob, "unit", FullScreenKind::RewardedVideo, steps());
    world.frame();
    // Taken but not yet played, as no frame runs before the next call; a pending answer is enough
    // to refuse another one.
    EXPECT_TRUE(sb.answerShown(Answer::Skip));
    EXPECT_FALSE(sb.answerShown(Answer::Complete)) << "answered twice";
    // Passes the 2 s default show time, so the default Complete would appear in `events` if the
    // Skip had not replaced it.
    runFor(3);
    EXPECT_FALSE(sb.answerShown(Answer::Close)) << "closed";
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed: skip"}));
}

TEST_F(AnswerTest, TheTopmostAdIsTheOneAnswered) {
    sb.setAnswer(Network::AdMob, "*", Answer::Complete, 2.0);
    // Empty steps are allowed: this test looks at the screen list and needs no callbacks.
    sb.show(Network::AdMob, "first", FullScreenKind::Interstitial, {});
    sb.show(Network::AdMob, "second", FullScreenKind::Interstitial, {});
    world.frame();
    ASSERT_TRUE(sb.answerShown(Answer::Close));
    // Long enough for the closed ad to go, yet far from the 2 s at which "first" would close by
    // itself.
    runFor(0.2);
    ASSERT_EQ(sb.fullScreenOnScreen().size(), 1u);
    EXPECT_EQ(sb.fullScreenOnScreen()[0].unit, "first");
}

}  // namespace
}  // namespace fw::adnet
