/*
 * Gates events on an initialisation that completes through the shared completion queue.
 */
#include "platform/analytics/facebook.h"

#include <charconv>
#include <utility>

namespace fw::analytics {

namespace {

// Gives the fewest digits that read back as the same double, whatever the locale: 0.1 becomes
// "0.1", 5.0 becomes "5".
std::string shortest(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

void FacebookSdk::init(std::function<void()> onInitComplete) {
    // A count, not a flag: after two calls, initPending() holds until both have completed.
    ++pendingInits_;
    completions_.post([this, done = std::move(onInitComplete)] {
        --pendingInits_;
        // Set before `done` runs, so that callback can already send events.
        initialized_ = true;
        if (done) done();
    });
}

void FacebookSdk::activateApp() {
    if (!initialized_) {
        sink_.warn("Facebook: activateApp before the SDK is initialised; dropped");
        return;
    }
    sink_.send("facebook", kActivateAppEvent, {});
}

void FacebookSdk::logAppEvent(std::string name, std::optional<double> valueToSum, Params params) {
    if (!initialized_) {
        sink_.warn("Facebook: app event '" + name + "' before the SDK is initialised; dropped");
        return;
    }
    if (valueToSum) params.insert(params.begin(), {kValueToSumParam, shortest(*valueToSum)});
    sink_.send("facebook", std::move(name), std::move(params));
}

}  // namespace fw::analytics
