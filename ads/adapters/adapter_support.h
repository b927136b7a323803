#pragma once
// What the network adapters share: the failure guard of every operation and kit event, and the
// ways to reach the mediation controller and the store's identifiers.

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "ads/mediation/ads_main_manager_controller.h"
#include "platform/core/component.h"
#include "platform/core/world.h"

namespace fw::adapters {

// Runs `body`; any failure of it logs the error "Ads Not Initialized" and is swallowed.
template <class F>
void guarded(Component& c, F&& body) {
    try {
        body();
    } catch (const std::exception&) {
        c.world().log().error("Ads Not Initialized");
    }
}

// The same for a body with a result: `fallback` after a failure.
template <class R, class F>
R guarded(Component& c, R fallback, F&& body) {
    try {
        return body();
    } catch (const std::exception&) {
        c.world().log().error("Ads Not Initialized");
        return fallback;
    }
}

// The live mediation controller; a missing one fails the calling operation.
AdsMainManagerController& controller();

// Runs the controller's operation `op` (give_Reward, hide_Banner) through its registration, so
// the adapters link without the controller's code; a missing controller or operation fails the
// calling operation.
void callController(const char* op);

// The live instance of T behind `ref`, found again among the live components when it reads
// empty; null when there is none.
template <class T, class R>
T* liveInstance(R& ref) {
    if (T* t = ref.get()) return t;
    World* world = World::currentOrNull();
    if (!world) return nullptr;
    T* found = world->findObjectOfType<T>();
    if (found) ref = found;
    return found;
}

// `object` itself; a missing kit object fails the calling operation.
template <class P>
auto& need(const P& object) {
    if (!object) throw std::runtime_error("no ad object");
    return *object;
}

// A store identifier as the kits take it: none is the empty unit, whose loads fail.
inline std::string unitId(const std::optional<std::string>& id) {
    return id.value_or(std::string());
}

}  // namespace fw::adapters
