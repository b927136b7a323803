/*
 * Sends one event name to Facebook and then to Flurry; the registered class entry forwards to the
 * same free function.
 */
#include "ads/analytics/paired_event.h"

#include <exception>
#include <string>

#include "platform/analytics/analytics.h"
#include "platform/core/register.h"

void LogPairedEvent(std::string_view eventName) {
    fw::World* world = fw::World::currentOrNull();
    // The analytics kits and the log both come from the world, so without one the event is dropped
    // silently.
    if (!world) return;
    try {
        fw::analytics::Kits& kits = fw::analytics::kits(*world);
        if (kits.facebook().isInitialized())
            kits.facebook().logAppEvent(std::string(eventName), 1.0);
        kits.flurry().logEvent(std::string(eventName));
    } catch (const std::exception&) {
        world->log().error("Ads Not Initialized");
    }
}

FW_REGISTER(PairedEvent, "PairedEvent") {
    r.staticOp("LogPairedEvent", &PairedEvent::LogPairedEvent);
}
