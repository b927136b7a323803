/*
 * Logs a line prefixed with the object's name as each lifecycle callback runs, so the order of
 * events can be read from the log. The two waits and the delayed call end in the same helper.
 */
#include "platform/core/util/lifecycle_probe.h"

#include "platform/core/register.h"
#include "platform/core/world.h"

namespace fw {

FW_REGISTER(LifecycleProbe, "LifecycleProbe") {
    r.routine("StartWait", &LifecycleProbe::StartWait);
    r.routine("StartRealWait", &LifecycleProbe::StartRealWait);
    r.op("InvokeLater", &LifecycleProbe::InvokeLater);
    r.op("Ping", &LifecycleProbe::Ping);
}

void LifecycleProbe::say(const char* what) {
    world().log().info(gameObject().name() + ": " + what);
}

void LifecycleProbe::onCreate() {
    say("created");
}
void LifecycleProbe::onEnable() {
    say("enabled");
}
void LifecycleProbe::onStart() {
    say("started");
}
void LifecycleProbe::onDisable() {
    say("disabled");
}
void LifecycleProbe::onDestroy() {
    say("destroyed");
}

Routine LifecycleProbe::StartWait(double seconds) {
    co_await wait::seconds(seconds);
    say("waited");
}

Routine LifecycleProbe::StartRealWait(double seconds) {
    co_await wait::realSeconds(seconds);
    say("waited");
}

void LifecycleProbe::InvokeLater(double seconds) {
    // The operation is looked up by this string when the call comes due, so it must match the name
    // registered for Ping.
    invoke("Ping", seconds);
}

void LifecycleProbe::Ping() {
    say("ping");
}

}  // namespace fw
