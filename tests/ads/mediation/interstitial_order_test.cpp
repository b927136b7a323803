/*
 * Checks the order in which interstitial networks are asked and how a request ends. A placement
 * has a list of network keys; the controller walks it up to three times, stops at the first
 * network that shows, and otherwise ends in the fallback. The tests set fills and orders in static
 * state, make a request and read the newest trace record, the paired events and the log. The
 * start-up request walks its list the same way but has no fallback. The last test looks up single
 * list entries directly.
 */
#include <string>
#include <vector>

#include "platform/core/class_state.h"
#include "tests/ads/mediation/mediation_fixture.h"

namespace fw::test {
namespace {

using KzvAdSdk::QuorvaneAds;
using ::testing::ElementsAreArray;
using Type = AdsMainManagerController::AdType;

// Leads each kind to its own operation. EXIT goes to the plain Load_Instertitial, whose list has
// no admob.
void request(AdsMainManagerController& c, Type type) {
    switch (type) {
        case Type::SELECTION:
            c.Load_Instertitial_Selection_Ad();
            break;
        case Type::GP:
            c.Load_Instertitial_GP_Ad();
            break;
        case Type::EXIT:
            c.Load_Instertitial();
            break;
    }
}

// The asks of one pass over a list with nothing ready anywhere.
std::vector<std::string> nothingReadyPass(const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    for (const std::string& k : keys) {
        // The answers differ by adapter: fb restarts its load, admob requests a new one and
        // unityad does neither. The remaining keys are reported as having no adapter but still
        // take up an ask.
        if (k == "fb")
            out.push_back("fb:not ready, restarted");
        else if (k == "admob")
            out.push_back("admob:not ready, requested");
        else if (k == "unityad")
            out.push_back("unityad:not ready");
        else
            out.push_back(k + ":no adapter");
    }
    return out;
}

using OrderTest = MediationTest;

TEST_F(OrderTest, NothingReadyAsksEveryListedNetworkThreeTimesThenFallsBackOnce) {
    struct Case {
        Type type;
        const char* placement;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {Type::SELECTION,
         "SELECTION",
         {"fb", "admob", "unityad", "chartboost", "ironsource", "applovin"}},
        {Type::GP, "GP", {"fb", "admob", "unityad", "chartboost", "ironsource", "applovin"}},
        {Type::EXIT, "EXIT", {"fb", "unityad", "chartboost", "ironsource", "applovin"}},
    };
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.placement);
        const std::size_t lines = mark();
        const std::size_t events = eventMark();
        request(c, k.type);

        std::vector<std::string> expected;
        // The passes repeat the whole list in order and don't ask one network three times in a
        // row. That makes 18 asks for SELECTION and GP, and 15 for EXIT with its five keys.
        for (int pass = 0; pass < 3; ++pass) {
            auto one = nothingReadyPass(k.keys);
            expected.insert(expected.end(), one.begin(), one.end());
        }
        EXPECT_THAT(lastAsks(), ElementsAreArray(expected));
        const AdTraceRecord& r = traceRecords().back();
        EXPECT_EQ(r.placement, k.placement);
        EXPECT_EQ(r.mode, "order");
        EXPECT_EQ(r.shown, "");
        EXPECT_EQ(r.fallback, "house none");
        EXPECT_EQ(count("facebook Func Called . . . . .", lines), 3);
        // The fallback runs once per request, after the last pass, and not once per pass.
        EXPECT_EQ(count("static fullscreen AD", lines), 1);
        EXPECT_THAT(paired(events), ElementsAreArray({"ADShow Not AT ALL"}));
    }
}

TEST_F(OrderTest, TheFirstReadyNetworkOfTheListShowsWithItsPairedEvent) {
    struct Case {
        const char* label;
        bool admob, fb, unity;
        Type type;
        std::vector<std::string> asks;
        const char* shown;
        const char* event;
    };
    // Asks end at the network that shows, so with everything ready GP records a single ask. In the
    // EXIT row only AdMob is ready, and as its list lacks admob the request still ends in the
    // fallback.
    const Case cases[] = {
        {"fb first in GP", true, true, true, Type::GP, {"fb:shown"}, "fb", "ADShow Facebook"},
        {"admob after fb",
         true,
         false,
         false,
         Type::GP,
         {"fb:not ready, restarted", "admob:shown"},
         "admob",
         "ADShow Admob"},
        {"unityad third",
         false,
         false,
         true,
         Type::SELECTION,
         {"fb:not ready, restarted", "admob:not ready, requested", "unityad:shown"},
         "unityad",
         "ADShow UnityAD"},
        {"EXIT has no admob", true, false, false, Type::EXIT, {}, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // Puts static state back before the case. This has to come first, since it would undo the
        // fill setting, unit ids and orders set below.
        fw::restoreClassState();
        QuorvaneAds::AdmobFill = true;
        everyUnitId();
        defaultOrders();
        fills(k.admob, k.fb, k.unity);
        AdsMainManagerController& c = manager();
        const std::size_t events = eventMark();
        request(c, k.type);
        const AdTraceRecord& r = traceRecords().back();
        EXPECT_EQ(r.shown, k.shown);
        // Without a shown network the row carries no asks or event, so only the fallback is
        // checked.
        if (*k.shown) {
            EXPECT_THAT(lastAsks(), ElementsAreArray(k.asks));
            EXPECT_THAT(paired(events), ElementsAreArray({std::string(k.event)}));
        } else {
            EXPECT_EQ(r.fallback, "house none");
        }
        runReal(3);  // Let the shown ad close before the next case's manager.
        world().destroy(c.gameObject());
        // Gives the destruction time to finish, so the next case does not meet the old manager.
        runReal(0.1);
    }
}

TEST_F(OrderTest, KeysThatNameNoNetworkAndEmptyListsEndInTheFallback) {
    fills(true, true, true);
    AdsMainManagerController& c = manager();

    // The text is split at commas without trimming, which gives the keys "chartboost", " admob"
    // and "fb ". None of them matches an adapter, so even with each network ready three passes
    // record 9 asks and show nothing.
    QuorvaneAds::setdata_orderstring(1, "chartboost, admob,fb ");
    c.Load_Instertitial_GP_Ad();
    const AdTraceRecord& spaced = traceRecords().back();
    EXPECT_EQ(spaced.shown, "");
    EXPECT_EQ(spaced.fallback, "house none");
    EXPECT_EQ(spaced.asks.size(), 9u);
    EXPECT_EQ(spaced.asks[1].network, " admob");

    // With no entries left there is nothing to ask, yet the GP request still runs its fallback
    // once.
    QuorvaneAds::ni.idnetowrk.adnetwork.clear();
    const std::size_t lines = mark();
    c.Load_Instertitial_GP_Ad();
    EXPECT_TRUE(traceRecords().back().asks.empty());
    EXPECT_EQ(count("static fullscreen AD", lines), 1);
    c.Load_Splash_Ad();
    EXPECT_EQ(traceRecords().back().fallback, "none");
    // The count is still 1 from the GP request: the start-up request added no fallback of its own.
    EXPECT_EQ(count("static fullscreen AD", lines), 1);
}

TEST_F(OrderTest, TheStartUpInterstitialPassesOverStartappAndNeverFallsBack) {
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    const std::size_t lines = mark();
    c.Load_Splash_Ad();
    const AdTraceRecord& r = traceRecords().back();
    EXPECT_EQ(r.placement, "Splash");
    // 21 asks fit three passes over seven keys. startapp takes the first place in the record
    // although it is passed over.
    EXPECT_EQ(r.asks.size(), 21u);
    EXPECT_EQ(r.asks[0].network, "startapp");
    EXPECT_EQ(r.fallback, "none");
    EXPECT_EQ(count("static fullscreen AD", lines), 0);
}

TEST_F(OrderTest, TheFirstEntryOfAPlacementAndPositionWins) {
    AdsMainManagerController& c = manager(false);
    QuorvaneAds::ni.addata(6, "admob", 0);
    QuorvaneAds::ni.addata(6, "fb", 0);
    // Drops everything but the two entries just added. Both have placement 6 and position 0, so
    // the lookup must return the earlier one, and position 1 finds nothing.
    QuorvaneAds::ni.idnetowrk.adnetwork.erase(QuorvaneAds::ni.idnetowrk.adnetwork.begin(),
                                              QuorvaneAds::ni.idnetowrk.adnetwork.end() - 2);
    EXPECT_EQ(c.get_adnetworkname(6, 0), "admob");
    EXPECT_EQ(c.get_adnetworkname(6, 1), "no_namefound");
    defaultOrders();
    // Changing list 7 affects Panal alone; Splash and Loading keep fb from the default orders.
    QuorvaneAds::setdata_orderstring(7, "admob,fb");
    EXPECT_EQ(c.Get_Native_Priority("Splash"), "fb");
    EXPECT_EQ(c.Get_Native_Priority("Panal"), "admob");
    EXPECT_EQ(c.Get_Native_Priority("Loading"), "fb");
    // A name with no list of its own is expected to take its answer from list 5.
    QuorvaneAds::setdata_orderstring(5, "admob");
    EXPECT_EQ(c.Get_Native_Priority("Anything"), "admob");
}

}  // namespace
}  // namespace fw::test
