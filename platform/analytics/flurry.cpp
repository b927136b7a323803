/*
 * Marks the session started only when a key has been stored, and forwards events to the sink under
 * this kit's service name.
 */
#include "platform/analytics/flurry.h"

#include <utility>

namespace fw::analytics {

void FlurryAgent::onStartSession() {
    if (apiKey_.empty()) {
        sink_.warn("Flurry: no API key; the session is not started");
        return;
    }
    sessionStarted_ = true;
}

void FlurryAgent::logEvent(std::string name, Params params) {
    sink_.send("flurry", std::move(name), std::move(params));
}

}  // namespace fw::analytics
