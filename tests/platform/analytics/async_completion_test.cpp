/*
 * Checks when the analytics kits run the callbacks of their asynchronous calls. A call puts its
 * completion in a queue shared by the kits, and deliverDue runs those posted in an earlier frame,
 * in call order. nextFrame moves the frame on and delivers; calling deliverDue alone stays in the
 * same frame and must therefore run nothing new.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/platform/analytics/kits_fixture.h"

namespace fw::analytics {
namespace {

using ::testing::ElementsAre;

TEST_F(KitsTest, FacebookInitCompletesInALaterFrameOnly) {
    bool called = false;
    // The callback stores the state it sees while running, so `called` turns true only if the kit
    // was marked initialised before the callback ran.
    kits.facebook().init([&] { called = kits.facebook().isInitialized(); });
    EXPECT_TRUE(kits.facebook().initPending());
    kits.deliverDue();  // Same frame: nothing may complete yet.
    EXPECT_FALSE(kits.facebook().isInitialized());
    EXPECT_FALSE(called);

    nextFrame();
    EXPECT_TRUE(called) << "the callback runs after the kit reads as initialised";
    EXPECT_FALSE(kits.facebook().initPending());
}

TEST_F(KitsTest, EveryInitCompletesOnItsOwnInCallOrder) {
    std::vector<std::string> order;
    kits.facebook().init([&] { order.push_back("first"); });
    kits.facebook().init([&] { order.push_back("second"); });
    nextFrame();
    // The kit is initialised already, yet this call must wait for the next frame like the first
    // one instead of calling back at once.
    kits.facebook().init([&] { order.push_back("after init"); });
    kits.deliverDue();
    EXPECT_THAT(order, ElementsAre("first", "second"));
    nextFrame();
    EXPECT_THAT(order, ElementsAre("first", "second", "after init"));
}

TEST_F(KitsTest, CompletionPostedDuringDeliveryWaitsForTheNextFrame) {
    int runs = 0;
    kits.facebook().init(
        [&] { kits.firebase().checkAndFixDependenciesAsync([&](DependencyStatus) { ++runs; }); });
    nextFrame();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(kits.pendingCompletions(), 1u);
    nextFrame();
    EXPECT_EQ(runs, 1);
}

TEST_F(KitsTest, AThrowingCompletionIsReportedAndTheOthersStillRun) {
    bool later = false;
    // Queued first, so the second callback runs only if the exception is caught for each
    // completion. The kit counts as initialised even though its callback threw.
    kits.facebook().init([] { throw std::runtime_error("callback broke"); });
    kits.facebook().init([&] { later = true; });
    nextFrame();
    EXPECT_TRUE(later);
    EXPECT_TRUE(kits.facebook().isInitialized());
    EXPECT_TRUE(log.contains("Analytics: a completion failed: callback broke"));
}

TEST_F(KitsTest, DependencyCheckReportsTheStatusOfTheTimeOfTheCheck) {
    struct Case {
        DependencyStatus status;
        const char* name;
    };
    const Case cases[] = {
        {DependencyStatus::Available, "Available"},
        {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
        {DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
        {DependencyStatus::UnavailableOther, "UnavailableOther"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dependencyStatusName(c.status), c.name);
        kits.firebase().setDependencyStatus(c.status);
        std::vector<DependencyStatus> got;
        kits.firebase().checkAndFixDependenciesAsync([&](DependencyStatus s) { got.push_back(s); });
        // Changed between the call and its delivery: the callback must get the status read at the
        // call. For "UnavailableMissing" that is still UnavailableMissing, not Available.
        kits.firebase().setDependencyStatus(DependencyStatus::Available);
        kits.deliverDue();
        EXPECT_TRUE(got.empty());
        nextFrame();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], c.status);
    }
}

}  // namespace
}  // namespace fw::analytics
