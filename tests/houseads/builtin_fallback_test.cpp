/*
 * Checks which house ad stands in when no mediated ad can be shown, and what its closing does. The
 * manager alternates between a GIF and a full-screen picture, using the state left by the last
 * attempt, and passes over a kind that is not available. Each test replaces the availability hooks
 * with fixed answers, asks for an ad and reads the choice from the trace. The ad itself opens as
 * an extra scene, so real time must run before that scene can be found or has gone.
 */
#include <string>
#include <vector>

#include "platform/core/register.h"
#include "platform/core/ui/button.h"
#include "tests/ads/mediation/mediation_fixture.h"

namespace fw::test {
namespace {

using KzvAdSdk::QuorvaneAds;
using ::testing::ElementsAreArray;

using FallbackTest = MediationTest;

// Looks through the loaded scenes rather than the active one, because a house ad opens on top and
// leaves the active scene as it was.
bool sceneLoaded(World& world, const std::string& name) {
    for (Scene* s : world.loadedScenes())
        if (s->name() == name) return true;
    return false;
}

// Taps the close button of a house-ad scene, as the player does.
void tapClose(World& world, const std::string& buttonPath) {
    GameObject* close = world.find(buttonPath);
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_NE(close, nullptr) << buttonPath;
    ASSERT_TRUE(close->getComponent<Button>()->click());
}

TEST_F(FallbackTest, StatesChooseTheHouseAdAndContinueAtTheGifStateAfterTheSecond) {
    // One choice of the manager. A lastattempt of 1 means the GIF came last, so the picture is
    // next; 0 and 2 lead to the GIF. With no GIF at hand, state 0 moves on to the picture in the
    // same call and ends at 2.
    struct Case {
        const char* label;
        int gifs;
        bool picture;
        int lastattempt;
        const char* fallback;
        int lastattemptAfter;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"GIF available", 1, true, 0, "gif", 1, {"ADShow Not AT ALL", "ADShow Gif"}},
        {"no GIF: the picture in the same call",
         0,
         true,
         0,
         "fullscreen",
         2,
         {"ADShow Not AT ALL", "ADShow fullscreen"}},
        {"after a GIF: the picture",
         1,
         true,
         1,
         "fullscreen",
         2,
         {"ADShow Not AT ALL", "ADShow fullscreen"}},
        {"after the picture: back to the GIF",
         1,
         true,
         2,
         "gif",
         1,
         {"ADShow Not AT ALL", "ADShow Gif"}},
        {"nothing at all", 0, false, 0, "house none", 2, {"ADShow Not AT ALL"}},
    };
    AdsMainManagerController& c = manager(false);
    QuorvaneAds::arlistgif = {"http://127.0.0.1/a.gif"};
    QuorvaneAds::arlistfullinster = {"http://127.0.0.1/a.png"};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        HouseAdSources::loadedGifCount = [&] { return static_cast<std::size_t>(k.gifs); };
        HouseAdSources::firstFullScreenAvailable = [&] { return k.picture; };
        c.lastattempt = k.lastattempt;
        // Reset for each case, so that tries left from earlier cases do not reach the limit.
        c.countlastattempt = 0;
        // Marks the place in the event list, so that only this case's events are compared.
        const std::size_t events = eventMark();
        {
            // The inner scope ends the trace before its record is read below.
            AdTraceScope trace("GP", "order");
            c.Load_BuitinInstertitial_real();
        }
        EXPECT_EQ(traceRecords().back().fallback, k.fallback);
        EXPECT_EQ(c.lastattempt, k.lastattemptAfter);
        EXPECT_THAT(paired(events), ElementsAreArray(k.events));
        // The GIF ad waits for the player's close; the picture, with no saver to give it a
        // cached picture, closes itself. Nothing stays loaded.
        runReal(0.5);
        if (sceneLoaded(world(), "GifAd")) tapClose(world(), "GifAdCanvas/CloseButton");
        runReal(0.5);
        EXPECT_FALSE(sceneLoaded(world(), "GifAd"));
        EXPECT_FALSE(sceneLoaded(world(), "FullScreenAd"));
    }
}

TEST_F(FallbackTest, TheTriesCountUpToTheLimitWithoutAnyHouseAd) {
    AdsMainManagerController& c = manager(false);
    for (int i = 0; i < 2; ++i) c.Load_BuitinInstertitial_real();
    EXPECT_EQ(c.countlastattempt, 4);  // Two states a call: the GIF and the picture.
    c.Load_BuitinInstertitial_real();
    EXPECT_EQ(c.countlastattempt, 0);  // The sixth try reached the limit.
}

}  // namespace

// Counts the closing events it hears. It stands outside the unnamed namespace, so its name must
// differ from other listener types in fw::test that are linked into the same program.
struct CrossListener : Component {
    int calls = 0;
    void OnCross(const void*, const AdEventArgs&) { ++calls; }
};

FW_REGISTER(CrossListener, "MediationTestCrossListener") {}

namespace {

TEST_F(FallbackTest, AHouseAdOpensOnTopClosesAndRaisesCrossbtnOnceLeavingTimeAlone) {
    // No network has an ad to give, so the request falls through to the house ads.
    fills(false, false, false);
    AdsMainManagerController& c = manager();
    auto& listener = world().createObject("Host").addComponent<CrossListener>();
    AdsMainManagerController::crossbtn.add(listener, &CrossListener::OnCross);
    QuorvaneAds::arlistgif = {"http://127.0.0.1/a.gif"};
    HouseAdSources::loadedGifCount = [] { return std::size_t{2}; };
    world().setTimeScale(0);  // A panel is up: game time stands still.
    const std::string active = world().activeScene()->name();

    c.Load_Instertitial_GP_Ad();
    EXPECT_EQ(traceRecords().back().fallback, "gif");
    // Opening and closing are waited for in real time, since game time stands still here.
    runReal(0.5);
    EXPECT_TRUE(sceneLoaded(world(), "GifAd"));
    // The ad's scene is added on top and must not become the active one.
    EXPECT_EQ(world().activeScene()->name(), active);
    EXPECT_EQ(listener.calls, 0);
    runReal(2.5);  // A house ad stays up until the player closes it.
    EXPECT_TRUE(sceneLoaded(world(), "GifAd"));
    EXPECT_EQ(listener.calls, 0);
    tapClose(world(), "GifAdCanvas/CloseButton");
    runReal(0.5);
    EXPECT_FALSE(sceneLoaded(world(), "GifAd"));
    EXPECT_EQ(listener.calls, 1);
    // The GIF ad did not stop time, so its closing must not start it: the panel underneath still
    // needs scale 0.
    EXPECT_EQ(world().time().timeScale, 0);
}

}  // namespace
}  // namespace fw::test
