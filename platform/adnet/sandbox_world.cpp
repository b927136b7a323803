// The per-world table of sandboxes and the routine that delivers their callbacks.

#include <map>
#include <memory>
#include <mutex>

#include "platform/adnet/sandbox.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"

namespace fw::adnet {

namespace {

struct Table {
    std::mutex mutex;
    std::map<const World*, std::shared_ptr<Sandbox>> byWorld;
};

// Never destroyed: a world that outlives static destruction can still release its entry.
Table& table() {
    static Table* t = new Table;
    return *t;
}

// Ends the world's sandbox when the delivery routine goes, which a world does first thing when
// it is destroyed; a later world at the same address then starts afresh.
struct Release {
    const World* world;
    ~Release() {
        std::shared_ptr<Sandbox> gone;
        std::lock_guard lock(table().mutex);
        auto it = table().byWorld.find(world);
        if (it == table().byWorld.end()) return;
        gone = std::move(it->second);
        table().byWorld.erase(it);
    }
};

Routine deliver(const World* world, Sandbox* sandbox) {
    Release release{world};
    for (;;) {
        co_await wait::frame();
        sandbox->deliverDue();
    }
}

}  // namespace

Sandbox& sandbox(World& world) {
    Sandbox* made = nullptr;
    {
        std::lock_guard lock(table().mutex);
        auto& slot = table().byWorld[&world];
        if (slot) return *slot;
        slot = std::make_shared<Sandbox>(world);
        made = slot.get();
    }
    world.routines().start(SlotId{}, deliver(&world, made), "AdNetworkSandbox");
    return *made;
}

Sandbox& sandbox() {
    return sandbox(World::current());
}

std::weak_ptr<Sandbox> currentSandbox() {
    World* w = World::currentOrNull();
    if (!w) return {};
    return sandbox(*w).weak_from_this();
}

Sandbox* existingSandbox(const World& world) {
    std::lock_guard lock(table().mutex);
    auto it = table().byWorld.find(&world);
    return it == table().byWorld.end() ? nullptr : it->second.get();
}

}  // namespace fw::adnet
