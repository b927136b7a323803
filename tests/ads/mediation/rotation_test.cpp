/*
 * Checks interstitial requests in rotation mode, where a running counter picks the slot to ask
 * instead of an order list. Each ask moves count_Network on by one, and each failure adds to
 * max_attempt until a show or the limit of twelve ends the request. Both counters live on the
 * controller and carry over from request to request, so the tests set them by hand before asking.
 */
#include <string>
#include <vector>

#include "tests/ads/mediation/mediation_fixture.h"

namespace fw::test {
namespace {

using KzvAdSdk::QuorvaneAds;
using ::testing::ElementsAreArray;

class RotationTest : public MediationTest {
  protected:
    // Runs after the base constructor has reset the class-wide state, so the flag survives into
    // the test.
    RotationTest() { QuorvaneAds::Ad_RoundRobin = true; }
};

TEST_F(RotationTest, ARequestStartsAtTheSlotOfTheCounter) {
    struct Case {
        const char* label;
        int count;
        bool gp;  // GP, else EXIT.
        std::vector<std::string> firstAsks;
    };
    // The GP slots repeat every six counts: 7 lands on unityad just as 1 does. EXIT has its own
    // layout, with slot 1 empty and unityad at 2.
    const Case cases[] = {
        {"GP from 7 starts at unityad", 7, true, {"unityad:not ready"}},
        {"GP from 2 starts at admob", 2, true, {"admob:not ready, requested"}},
        {"GP from 6 starts at fb", 6, true, {"fb:not ready, restarted"}},
        {"EXIT from 1: an empty slot, then unityad",
         1,
         false,
         {"slot 1:no network", "unityad:not ready"}},
    };
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        c.count_Network = k.count;
        c.max_attempt = 0;
        k.gp ? c.Load_Instertitial_GP_Ad() : c.Load_Instertitial();
        std::vector<std::string> asks = lastAsks();
        asks.resize(k.firstAsks.size());
        EXPECT_THAT(asks, ElementsAreArray(k.firstAsks));
        EXPECT_EQ(traceRecords().back().mode, "rotation");
    }
}

TEST_F(RotationTest, TwelveFailedSlotsFallBackOnceAndLeaveTheCounters) {
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    c.count_Network = 7;
    const std::size_t lines = mark();
    const std::size_t events = eventMark();
    c.Load_Instertitial_GP_Ad();
    EXPECT_EQ(lastAsks().size(), 12u);
    EXPECT_EQ(c.max_attempt, 0);
    // Twelve asks move the counter from 7 to 19. Twelve is a whole number of rounds, so the next
    // request starts at the same network again.
    EXPECT_EQ(c.count_Network, 19);
    EXPECT_EQ(c.count_Network % c.total_AdNetwork, 7 % c.total_AdNetwork);
    EXPECT_EQ(count("static fullscreen AD", lines), 1);
    EXPECT_THAT(paired(events), ElementsAreArray({"ADShow Not AT ALL"}));
}

TEST_F(RotationTest, AShowEndsTheRequestAndFailedAttemptsCarryOver) {
    fills(false, true, false);  // Only Audience Network fills.
    AdsMainManagerController& c = manager();
    c.count_Network = 1;  // unityad, admob, empty ×3, then fb.
    const std::size_t events = eventMark();
    c.Load_Instertitial_GP_Ad();
    EXPECT_THAT(lastAsks(), ElementsAreArray({"unityad:not ready", "admob:not ready, requested",
                                              "slot 3:no network", "slot 4:no network",
                                              "slot 5:no network", "fb:shown"}));
    EXPECT_EQ(traceRecords().back().shown, "fb");
    EXPECT_EQ(c.max_attempt, 0);  // Cleared by the Audience Network show.
    // Six asks from 1, the successful one included, leave the counter at 7.
    EXPECT_EQ(c.count_Network, 7);
    EXPECT_THAT(paired(events), ElementsAreArray({"ADShow Facebook"}));
    runReal(3);

    // Failures left from earlier requests count towards this one's limit.
    c.max_attempt = 10;
    c.count_Network = 3;
    c.Load_Instertitial_GP_Ad();
    // Ten earlier failures plus the empty slots 3 and 4 reach twelve, so the request stops after
    // two asks and falls back.
    EXPECT_EQ(lastAsks().size(), 2u);
    EXPECT_EQ(traceRecords().back().fallback, "house none");
    // Reaching the limit clears the failures, which gives the next request its full twelve
    // attempts.
    EXPECT_EQ(c.max_attempt, 0);
}

}  // namespace
}  // namespace fw::test
