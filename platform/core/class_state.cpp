#include "platform/core/class_state.h"

#include <functional>
#include <vector>

#include "platform/core/registry.h"

namespace fw {

namespace {

struct Snapshot {
    bool taken = false;
    std::vector<std::function<void()>> resets;    // Hooks, in registry order.
    std::vector<std::function<void()>> restores;  // Saved copies, in registry order.
};

Snapshot& snapshot() {
    static Snapshot s;
    return s;
}

}  // namespace

void snapshotClassState() {
    Snapshot& s = snapshot();
    if (s.taken) return;
    s.taken = true;
    for (const TypeInfo* type : Registry::get().all()) {
        for (const StaticFieldInfo& f : type->statics)
            if (f.save) s.restores.push_back(f.save());
        for (const ClassStateInfo& c : type->classState) {
            if (c.reset) s.resets.push_back(c.reset);
            if (c.save) s.restores.push_back(c.save());
        }
    }
}

void restoreClassState() {
    snapshotClassState();
    const Snapshot& s = snapshot();
    // Hooks first: a reset that releases what it owns may still read the other values.
    for (const auto& reset : s.resets) reset();
    for (const auto& restore : s.restores) restore();
}

bool classStateSnapshotTaken() {
    return snapshot().taken;
}

}  // namespace fw
