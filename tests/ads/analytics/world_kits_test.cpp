/*
 * Checks the analytics kits attached to a world: how long they live, when their asynchronous
 * start-up calls complete, and where events are recorded. Kits are created on first use, stay the
 * same for the life of their world and are removed with it. Completion callbacks arrive through
 * the frame loop, so the tests run frames and compare frame numbers or collected results.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ads/analytics/world_fixture.h"

namespace fw::analytics {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// existingKits() only looks and returns null before first use, whereas kits() creates the set.
// Called without an argument, kits() finds the set of the current world.
TEST_F(WorldTest, OneSetOfKitsPerWorld) {
    EXPECT_EQ(existingKits(world), nullptr);
    Kits& first = kits(world);
    EXPECT_EQ(&kits(), &first);
    EXPECT_EQ(existingKits(world), &first);
    world.runFrames(3);
    EXPECT_EQ(&kits(world), &first);
}

// Worlds made one after another on the stack usually share an address: each must still start
// with fresh kits.
TEST(WorldKitsLifetime, ANewWorldNeverSeesTheKitsOfAnEndedOne) {
    // There is no fixture in this test, so it creates the folder here and removes it at the end.
    auto dir = freshDataDir();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const World* address = nullptr;
        {
            World world(configIn(dir));
            address = &world;
            Kits& k = kits(world);
            EXPECT_FALSE(k.facebook().isInitialized());
            EXPECT_THAT(k.facebook().appIds(), ElementsAre(""));
            EXPECT_EQ(k.consent(), Consent::Unknown);
            EXPECT_FALSE(k.flurry().sessionStarted());

            // Every piece of state checked above is now changed, so a set that survived into the
            // next round would fail those checks, for instance by still holding "app0".
            k.facebook().appIds()[0] = "app" + std::to_string(round);
            k.setConsent(Consent::Granted);
            k.flurry().start("key");
            k.facebook().init([] {});
            world.runFrames(2);
            EXPECT_TRUE(k.facebook().isInitialized());
        }
        // The table is read directly here, so its mutex has to be held. The address serves only as
        // a key and is not dereferenced, since its world has already ended.
        std::lock_guard lock(detail::kitsTable().mutex);
        EXPECT_EQ(detail::kitsTable().byWorld.count(address), 0u);
    }
    std::filesystem::remove_all(dir);
}

// The callback has to arrive in exactly the frame after the call: a call made in frame N completes
// in N + 1, even if N is still being drawn or game time is stopped.
TEST_F(WorldTest, FacebookInitCompletesNoEarlierThanTheNextFrame) {
    struct Case {
        const char* when;
        double timeScale;
        bool insideFrame;
    };
    const Case cases[] = {{"between frames", 1, false},
                          {"inside a frame", 1, true},
                          {"at time scale 0", 0, false},
                          {"inside a frame at time scale 0", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        World w(configIn(dir));
        w.setTimeScale(c.timeScale);
        w.runFrames(2);
        // -1 means "not yet". The draw hook runs in every frame and uses it to call init() only
        // once; the loop below uses it to stop at the first completion.
        std::int64_t calledIn = -1, completedIn = -1;
        auto start = [&] {
            calledIn = w.time().currentFrame();
            kits(w).facebook().init([&] {
                completedIn = w.time().currentFrame();
                EXPECT_TRUE(kits(w).facebook().isInitialized());
            });
        };
        if (c.insideFrame)
            w.drawHook = [&] {
                if (calledIn < 0) start();
            };
        else
            start();
        for (int i = 0; i < 3 && completedIn < 0; ++i) w.frame();
        ASSERT_GE(calledIn, 0);
        EXPECT_EQ(completedIn, calledIn + 1);
    }
}

TEST_F(WorldTest, FirebaseCheckCompletesInTheNextFrame) {
    std::vector<std::string> statuses;
    kits().firebase().setDependencyStatus(DependencyStatus::UnavailableMissing);
    kits().firebase().checkAndFixDependenciesAsync(
        [&](DependencyStatus s) { statuses.emplace_back(dependencyStatusName(s)); });
    EXPECT_THAT(statuses, IsEmpty());
    world.frame();
    EXPECT_THAT(statuses, ElementsAre("UnavailableMissing"));
}

TEST_F(WorldTest, EventsGoToTheWorldLogAndThePersistentDataFile) {
    // Moves game time above zero first; otherwise the gameTime comparison at the end could pass
    // with a field that was never filled in.
    world.runFrames(30);
    kits().flurry().logEvent("Consent Check");
    kits().firebase().logEvent("level_started_OnPlay_MainMenu");
    EXPECT_THAT(sent(world),
                ElementsAre("flurry:Consent Check", "firebase:level_started_OnPlay_MainMenu"));

    // Read while the world is still alive, so the events must already have reached the file, one
    // JSON object per line.
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "flurry");
    EXPECT_EQ(lines[1]["name"], "level_started_OnPlay_MainMenu");
    EXPECT_DOUBLE_EQ(lines[1]["gameTime"].get<double>(), world.time().time);
    EXPECT_GT(world.time().time, 0);
}

}  // namespace
}  // namespace fw::analytics
