#pragma once
// The analytics kits of a world: Firebase Analytics, the Facebook SDK and the Flurry agent, each
// recording its events in order into world.analytics() and appending them as JSON lines to
// <persistent-data>/analytics.jsonl. A world's kits are made on first use and end with the
// world, so a new world always starts with fresh kits.
//
// Header-only on purpose: fw_analytics sits below the engine core (the core links it), so the
// part that needs World lives here and is compiled into the engine's users.
//
// Lifetime: the kits are kept in a table keyed by the world and owned, in effect, by a routine
// that the world runs without an owning component. The routine delivers the kits' asynchronous
// completions once per frame (frame step 6, also at time scale 0). A world ends its routines
// first thing when it is destroyed; the routine's frame then removes the world's entry, so a
// later world at the same address never sees the old kits.

#include <map>
#include <memory>
#include <mutex>

#include "platform/analytics/kits.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"

namespace fw::analytics {

namespace detail {

struct KitsTable {
    std::mutex mutex;
    std::map<const World*, std::unique_ptr<Kits>> byWorld;
};

// Never destroyed: a world that outlives static destruction can still release its entry.
inline KitsTable& kitsTable() {
    static KitsTable* table = new KitsTable;
    return *table;
}

struct KitsRelease {
    const World* world;
    ~KitsRelease() {
        std::unique_ptr<Kits> gone;
        {
            std::lock_guard lock(kitsTable().mutex);
            auto it = kitsTable().byWorld.find(world);
            if (it == kitsTable().byWorld.end()) return;
            gone = std::move(it->second);
            kitsTable().byWorld.erase(it);
        }
    }
};

inline Routine pumpCompletions(const World* world, Kits* kits) {
    KitsRelease release{world};
    for (;;) {
        co_await wait::frame();
        kits->deliverDue();
    }
}

inline Host hostFor(World& world) {
    Host host;
    host.events = &world.analytics();
    host.log = &world.log();
    host.eventFile = world.persistentDataPath() + "/analytics.jsonl";
    host.gameTime = [&world] { return world.time().time; };
    host.frame = [&world] { return world.time().currentFrame(); };
    return host;
}

}  // namespace detail

// The kits of `world`, made (with their completion pump) on first use.
inline Kits& kits(World& world) {
    Kits* made = nullptr;
    {
        std::lock_guard lock(detail::kitsTable().mutex);
        auto& slot = detail::kitsTable().byWorld[&world];
        if (slot) return *slot;
        slot = std::make_unique<Kits>(detail::hostFor(world));
        made = slot.get();
    }
    world.routines().start(SlotId{}, detail::pumpCompletions(&world, made), "AnalyticsPump");
    return *made;
}

inline Kits& kits() {
    return kits(World::current());
}  // The kits of the current world.

// The kits of `world` if they were made, else null (made by nothing).
inline Kits* existingKits(const World& world) {
    std::lock_guard lock(detail::kitsTable().mutex);
    auto it = detail::kitsTable().byWorld.find(&world);
    return it == detail::kitsTable().byWorld.end() ? nullptr : it->second.get();
}

}  // namespace fw::analytics
