/*
 * Adds a fake network to the tables the ad controller asks and checks how it is treated beside the
 * real ones. Each test copies the shipped entries, appends the fake and puts the result in force
 * with a scoped NetworkTableOverride. It then sends requests through the controller and reads the
 * trace, the log, the events and the fake's own counters. Those counters sit in one global, so
 * they are cleared before each measured request or pair of requests. Both ways of choosing a
 * network are covered: the order list and the rotation slots.
 */
#include <functional>
#include <string>
#include <vector>

#include "ads/mediation/network_table.h"
#include "tests/ads/mediation/mediation_fixture.h"

namespace fw::test {
namespace {

using KzvAdSdk::QuorvaneAds;
using mediation::AdFormat;
using mediation::NetworkEntry;
using ::testing::Contains;
using ::testing::ElementsAreArray;

// A network that exists only in these tests: it counts what the controller does with it.
struct FakeNetwork {
    bool ready = false;
    int requested = 0;
    int shown = 0;
};
// Global because the lambdas in fakeEntry capture nothing and need a fixed place to read and
// count. It outlives a test, so assign {} before counting or earlier calls add to the result.
FakeNetwork fakeNetwork;

NetworkEntry fakeEntry() {
    // The two slots differ on purpose for the rotation test: a GP request meets the fake at 3 and
    // an EXIT request at 4, so mixing them up shows.
    return {.key = "fakenet",
            .calledLine = "fakenet called",
            .ready = [](AdsMainManagerController&) { return fakeNetwork.ready; },
            .request = [](AdsMainManagerController&) { ++fakeNetwork.requested; },
            .notReady = "not ready, fake request",
            .show = [](AdsMainManagerController&) { ++fakeNetwork.shown; },
            .event = "ADShow FakeNet",
            .slot = 3,
            .exitSlot = 4};
}

// The shipped entries of a format with the fake one added at the end.
std::vector<NetworkEntry> withFake(AdFormat format) {
    std::span<const NetworkEntry> shipped = mediation::shippedNetworks(format);
    // A copy, so appending the fake leaves the shipped table as it was.
    std::vector<NetworkEntry> out(shipped.begin(), shipped.end());
    out.push_back(fakeEntry());
    return out;
}

using NetworkTableTest = MediationTest;

struct FormatCase {
    const char* label;
    AdFormat format;
    int list;  // The order list the request walks.
    std::function<void(AdsMainManagerController&)> request;
    int passes;
    // Written for one pass and repeated `passes` times in the expectation; the first entry is
    // reused alone for the request in which the fake is ready.
    std::vector<std::string> nothingReadyPass;  // Asks of one pass over "fb,fakenet,admob".
};

std::vector<FormatCase> formatCases() {
    // An interstitial request walks its list three times before giving up, so three names give
    // nine asks; the other two formats walk it once.
    return {
        {"interstitial",
         AdFormat::Interstitial,
         1,
         [](AdsMainManagerController& c) { c.Load_Instertitial_GP_Ad(); },
         3,
         {"fb:not ready, restarted", "fakenet:not ready, fake request",
          "admob:not ready, requested"}},
        {"banner",
         AdFormat::Banner,
         3,
         [](AdsMainManagerController& c) { c.Load_Banner_Ad(); },
         1,
         {"fb:not ready, loading", "fakenet:not ready, fake request",
          "admob:not ready, requested"}},
        {"rewarded video",
         AdFormat::RewardedVideo,
         4,
         [](AdsMainManagerController& c) { c.loadReward_VideoAd(); },
         1,
         {"fb:not ready, restarted", "fakenet:not ready, fake request",
          "admob:not ready, requested"}},
    };
}

TEST_F(NetworkTableTest, AnAddedNetworkIsWalkedInItsOrderPositionForEveryFormat) {
    // Must come before manager(), which runs the frames in which the adapters make their first
    // loads.
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    for (const FormatCase& k : formatCases()) {
        SCOPED_TRACE(k.label);
        // Lives for one loop turn, so each format starts from the shipped tables again.
        mediation::NetworkTableOverride table(k.format, withFake(k.format));
        QuorvaneAds::setdata_orderstring(k.list, "fb,fakenet,admob");

        fakeNetwork = {};
        const std::size_t lines = mark();
        k.request(c);
        std::vector<std::string> expected;
        for (int pass = 0; pass < k.passes; ++pass)
            expected.insert(expected.end(), k.nothingReadyPass.begin(), k.nothingReadyPass.end());
        EXPECT_THAT(lastAsks(), ElementsAreArray(expected));
        EXPECT_EQ(fakeNetwork.requested, k.passes);
        EXPECT_EQ(fakeNetwork.shown, 0);
        EXPECT_EQ(count("fakenet called", lines), k.passes);

        fakeNetwork.ready = true;
        const std::size_t events = eventMark();
        // fb is still not ready and is asked first; the fake then shows, which ends the walk, so
        // admob gets no ask and the trace holds two entries.
        k.request(c);
        EXPECT_THAT(lastAsks(),
                    ElementsAreArray({k.nothingReadyPass[0], std::string("fakenet:shown")}));
        EXPECT_EQ(traceRecords().back().shown, "fakenet");
        EXPECT_EQ(traceRecords().back().fallback, "");
        EXPECT_EQ(fakeNetwork.shown, 1);
        EXPECT_THAT(paired(events), Contains("ADShow FakeNet"));
        // Unchanged since the first request: a ready network is shown without being asked to load.
        EXPECT_EQ(fakeNetwork.requested, k.passes);
    }
}

TEST_F(NetworkTableTest, TheShippedTablesComeBackWhenTheOverrideEnds) {
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    QuorvaneAds::setdata_orderstring(1, "fakenet");
    {
        mediation::NetworkTableOverride table(AdFormat::Interstitial,
                                              withFake(AdFormat::Interstitial));
        fakeNetwork = {};
        c.Load_Instertitial_GP_Ad();
        // One name in the list times three interstitial passes.
        EXPECT_EQ(fakeNetwork.requested, 3);
    }
    fakeNetwork = {};
    c.Load_Instertitial_GP_Ad();
    // The list still names fakenet but the table no longer has it, so each of the three passes
    // answers "no adapter" and the fake's counters stay at zero.
    EXPECT_THAT(lastAsks(), ElementsAreArray({"fakenet:no adapter", "fakenet:no adapter",
                                              "fakenet:no adapter"}));
    EXPECT_EQ(fakeNetwork.requested, 0);
    EXPECT_EQ(mediation::networkTable(AdFormat::Interstitial).networks.size(),
              mediation::shippedNetworks(AdFormat::Interstitial).size());
}

TEST_F(NetworkTableTest, AnAddedNetworkTakesItsRotationSlot) {
    struct Case {
        const char* label;
        bool gp;  // GP, else EXIT.
        int count;
        std::vector<std::string> firstAsks;
    };
    const Case cases[] = {
        {"GP slot 3", true, 2, {"admob:not ready, requested", "fakenet:not ready, fake request"}},
        {"EXIT slot 4", false, 3, {"slot 3:no network", "fakenet:not ready, fake request"}},
        {"GP slot 4 stays empty", true, 4, {"slot 4:no network"}},
    };
    QuorvaneAds::Ad_RoundRobin = true;
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    mediation::NetworkTableOverride table(AdFormat::Interstitial, withFake(AdFormat::Interstitial));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        fakeNetwork = {};
        c.count_Network = k.count;
        // Failed attempts carry over between requests and shorten the next one, so each case
        // starts from none.
        c.max_attempt = 0;
        k.gp ? c.Load_Instertitial_GP_Ad() : c.Load_Instertitial();
        std::vector<std::string> asks = lastAsks();
        // Keeps only the leading asks, as the rest of the rotation is not under test. A shorter
        // list would be padded with empty strings and fail the match.
        asks.resize(k.firstAsks.size());
        EXPECT_THAT(asks, ElementsAreArray(k.firstAsks));
    }

    // A show in its slot ends the request; it keeps the failed attempts (clear Never).
    fakeNetwork = {.ready = true};
    c.count_Network = 3;
    c.max_attempt = 5;
    c.Load_Instertitial_GP_Ad();
    EXPECT_THAT(lastAsks(), ElementsAreArray({"fakenet:shown"}));
    EXPECT_EQ(fakeNetwork.shown, 1);
    // The counter moves past the slot that showed, from 3 to 4, so the next request starts one
    // slot further on.
    EXPECT_EQ(c.count_Network, 4);
    EXPECT_EQ(c.max_attempt, 5);
}

}  // namespace
}  // namespace fw::test
