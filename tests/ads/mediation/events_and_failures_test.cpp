/*
 * Covers the event lists, the behaviour without network adapters and the trace file. EventProbe
 * objects subscribe to an AdEvent and count their calls, which shows who is called when the list
 * changes during a raise or a component is destroyed. Later tests use manager(false), a controller
 * without adapters, and expect one log line for each failed call. The last test opens the trace
 * file before making requests and reads it back as JSON lines.
 */
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/register.h"
#include "tests/ads/mediation/mediation_fixture.h"

namespace fw::test {

// Counts its calls; during a raise it can unsubscribe itself and subscribe a partner.
struct EventProbe : Component {
    int calls = 0;
    // When set, the first call to Handle removes this probe from that event; when null, Handle
    // only counts.
    AdEvent* event = nullptr;
    EventProbe* partner = nullptr;
    void Handle(const void*, const AdEventArgs&) {
        ++calls;
        if (!event) return;
        // Both changes happen while the event is being raised, which is the situation the first
        // event test needs.
        event->remove(*this, &EventProbe::Handle);
        if (partner) event->add(*partner, &EventProbe::Handle);
    }
    // Adds 100 where Handle adds 1, so the sum tells which of the two functions ran.
    void Other(const void*, const AdEventArgs&) { calls += 100; }
};

FW_REGISTER(EventProbe, "MediationTestEventProbe") {}

namespace {

using KzvAdSdk::QuorvaneAds;
using ::testing::ElementsAre;

using EventTest = MediationTest;

TEST_F(EventTest, ARaiseCallsTheListItReadChangesWaitForTheNextRaise) {
    AdEvent event;
    auto& a = world().createObject("A").addComponent<EventProbe>();
    auto& b = world().createObject("B").addComponent<EventProbe>();
    a.event = &event;
    a.partner = &b;
    event.add(a, &EventProbe::Handle);
    // The first raise calls only a, which removes itself and adds b. The second calls only b, so
    // both end at 1.
    event.raise();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 0);  // Subscribed during the raise.
    event.raise();
    EXPECT_EQ(a.calls, 1);  // Unsubscribed itself.
    EXPECT_EQ(b.calls, 1);
}

TEST_F(EventTest, UnsubscribingMatchesObjectAndFunction) {
    AdEvent event;
    auto& a = world().createObject("A").addComponent<EventProbe>();
    auto& b = world().createObject("B").addComponent<EventProbe>();
    event.add(a, &EventProbe::Handle);
    event.add(a, &EventProbe::Other);
    event.add(b, &EventProbe::Handle);
    // The object alone or the function alone must not be enough: a keeps Other and b keeps Handle.
    event.remove(a, &EventProbe::Handle);
    event.raise();
    EXPECT_EQ(a.calls, 100);
    EXPECT_EQ(b.calls, 1);
    event.remove(b, &EventProbe::Other);  // Not subscribed: nothing changes.
    EXPECT_EQ(event.size(), 2u);
}

TEST_F(EventTest, AHandlerOfARemovedComponentIsSkipped) {
    AdEvent event;
    auto& a = world().createObject("A").addComponent<EventProbe>();
    int freeCalls = 0;
    event.add(a, &EventProbe::Handle);
    // A plain call has no component whose life could be followed, so an address serves as its key.
    // The same address has to be passed to removeKey.
    event.addCall(&freeCalls, [&](const void*, const AdEventArgs&) { ++freeCalls; });
    world().destroy(a.gameObject());
    world().frame();
    event.raise();
    EXPECT_EQ(freeCalls, 1);
    event.removeKey(&freeCalls);
    // Only the keyed call was removed by hand, so a size of 0 means that the destroyed component's
    // entry no longer counts either.
    EXPECT_EQ(event.size(), 0u);
}

TEST_F(EventTest, CrossbtnWithoutHandlersDoesNothing) {
    AdsMainManagerController& c = manager(false);
    const std::size_t lines = mark();
    c.raise_fullinster_crossbtn_Event();
    // An unchanged mark means that nothing was logged, not even a complaint about missing
    // handlers.
    EXPECT_EQ(mark(), lines);
}

TEST_F(EventTest, MissingAdaptersLogAndReturnTheEmptyValue) {
    AdsMainManagerController& c = manager(false);
    struct Case {
        const char* label;
        // Calls without a result are wrapped to return false, so one loop can check them all for
        // the empty value and a single log line.
        std::function<bool()> call;
    };
    const Case cases[] = {
        {"show_netowrkAdmob", [&] { return c.show_netowrkAdmob(); }},
        {"show_netowrkFB", [&] { return c.show_netowrkFB(); }},
        {"show_netowrkUnityAd", [&] { return c.show_netowrkUnityAd(); }},
        {"show_netowrk_banner_Admob", [&] { return c.show_netowrk_banner_Admob(); }},
        {"show_netowrk_banner_FB", [&] { return c.show_netowrk_banner_FB(); }},
        {"show_netowrk_banner_Unity", [&] { return c.show_netowrk_banner_Unity(); }},
        {"show_netowrk_video_Admob", [&] { return c.show_netowrk_video_Admob(); }},
        {"show_netowrk_video_FB", [&] { return c.show_netowrk_video_FB(); }},
        {"show_netowrk_video_UnityAd", [&] { return c.show_netowrk_video_UnityAd(); }},
        {"Load_Banner_Ad",
         [&] {
             c.Load_Banner_Ad();
             return false;
         }},
        {"hide_Banner",
         [&] {
             c.hide_Banner();
             return false;
         }},
        {"Request_RewardedVideoAd",
         [&] {
             c.Request_RewardedVideoAd();
             return false;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        const std::size_t lines = mark();
        EXPECT_FALSE(k.call());
        EXPECT_EQ(count("Ads Not Initialized", lines), 1);
    }
    // A walk goes on past each failing network to the fallback.
    const std::size_t lines = mark();
    c.Load_Instertitial_GP_Ad();
    // Three of the six listed networks complain about a missing adapter, in each of three passes:
    // 3 x 3 = 9. The other keys are passed over without this line.
    EXPECT_EQ(count("Ads Not Initialized", lines), 9);
    EXPECT_EQ(count("static fullscreen AD", lines), 1);
    EXPECT_EQ(traceRecords().back().asks.front().answer, "adapter missing");
}

TEST_F(EventTest, TheTraceStreamsOneJsonLinePerRequest) {
    const auto path = std::filesystem::temp_directory_path() / "fw_mediation_trace.jsonl";
    ASSERT_TRUE(openTraceFile(path.string()));
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    c.Load_Instertitial_GP_Ad();
    c.Load_Banner_Ad();
    // The file is read while the trace is still open, so each record must have been written out by
    // the end of its request.
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    closeTraceFile();
    // Removed before the checks, so that a failed assertion doesn't leave the file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["placement"], "GP");
    // Six networks asked in three passes give 18 asks.
    EXPECT_EQ(lines[0]["asks"].size(), 18u);
    EXPECT_EQ(lines[0]["asks"][0]["network"], "fb");
    EXPECT_EQ(lines[0]["fallback"], "house none");
    EXPECT_EQ(lines[1]["placement"], "Banner");
    EXPECT_EQ(lines[1]["seq"], 2);
}

}  // namespace
}  // namespace fw::test
